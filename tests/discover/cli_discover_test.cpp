/*
 * Runs the built command-line program as a separate process and checks its exit status, standard
 * output and standard error. Site forks a small local web server and learns its port from a file
 * that the server writes, so the first test can point `discover` at paths of that server. Binary
 * turns a list of arguments into one shell command, sends both output streams to scratch files and
 * returns them as an Outcome. The second test needs no server: it works on a link file of its own,
 * and its cases run in order against that one file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "shell_text.h"

namespace querlo {
namespace {

using testing_shell::Quote;
using testing_shell::Slurp;

// The process id keeps test programs that run at the same time apart. Within one process the same
// name gives the same path again, so each Binary call reuses the paths "out" and "err".
std::string Scratch(const std::string& name) {
  return ::testing::TempDir() + "querlo-discover-" + std::to_string(::getpid()) + "-" + name;
}

// The test site (opensearch_site.py) on a free port of 127.0.0.1, for as long as it lives.
class Site {
 public:
  Site() : port_file_(Scratch("port")), log_(Scratch("log")) {
    // A port file left behind under the same name would be read below as the port of a server that
    // no longer runs.
    std::remove(port_file_.c_str());
    pid_ = ::fork();
    // In the child, execlp comes back only when python3 could not be started. _exit then ends it
    // without flushing the output buffers copied from the parent or running its exit handlers.
    if (pid_ == 0) {
      ::execlp("python3", "python3", QUERLO_OPENSEARCH_SITE, "--port-file", port_file_.c_str(),
               "--log", log_.c_str(), "--lifetime", "120", nullptr);
      ::_exit(127);
    }
    // A busy machine may take a few seconds to start Python; a fault must not hang the test.
    for (int tries = 0; tries < 300 && port_ == 0; ++tries) {
      // The file is opened anew on each try, since it may not exist yet.
      std::ifstream in(port_file_);
      // A missing or empty file leaves port_ at 0, which keeps the loop going: 300 tries of 50 ms
      // make 15 seconds at most.
      if (!(in >> port_)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (port_ == 0) {
      // No destructor runs for an object whose constructor throws, so the child and the scratch
      // files have to go here.
      Stop();
      throw std::runtime_error("the test site did not start");
    }
  }
  ~Site() { Stop(); }
  // A copy would stop the same child and remove the same files a second time.
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;

  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string Log() const { return Slurp(log_); }

 private:
  void Stop() {
    // A failed fork leaves -1 here, and kill(-1) would signal every process the user may signal.
    // Waiting after the signal reaps the child, so it has ended before its files are removed.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    std::remove(port_file_.c_str());
    std::remove(log_.c_str());
  }

  std::string port_file_, log_;
  pid_t pid_ = -1;
  int port_ = 0;
};

struct Outcome {
  int status;
  std::string out, err;
};

// The built binary; with QUERLO_LINKS_EXE naming querlo-links.exe (scripts/test.d/35-cli-win.sh)
// that program under the Wine loader QUERLO_WINE, with the same expectations: its XmlLite,
// WinHTTP and ReplaceFileW. An argument that begins with '/' is a host path, which Wine's
// drive Z: holds.
Outcome Binary(const std::vector<std::string>& args) {
  const char* exe = std::getenv("QUERLO_LINKS_EXE");
  std::string command =
      exe ? "LC_ALL=C.UTF-8 " + Quote(std::getenv("QUERLO_WINE")) + " " + Quote(exe)
          : Quote(QUERLO_LINKS_BIN);
  for (const std::string& arg : args) {
    std::string given = arg;
    // "/tmp/x" becomes "Z:\tmp\x", while web addresses and options such as "--json" do not begin
    // with '/' and pass unchanged.
    if (exe && !arg.empty() && arg[0] == '/') {
      given = "Z:" + arg;
      std::replace(given.begin(), given.end(), '/', '\\');
    }
    command += " " + Quote(given);
  }
  const std::string out = Scratch("out"), err = Scratch("err");
  // With empty standard input the program cannot sit waiting for a terminal, and separate files
  // let a test tell output from error text.
  command += " </dev/null >" + Quote(out) + " 2>" + Quote(err);
  const int raw = std::system(command.c_str());
  // The status is -1 when the shell did not exit normally. Both files are read here, before they
  // are removed.
  Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return outcome;
}

TEST(QuerloLinksDiscover, FollowsTheSitesOpenSearchLink) {
  const Site site;
  // The port differs from run to run, so the expected line is put together from the running site's
  // address.
  const std::string films =
      "Films !films|||" + site.Address("/find?q=|1|&ie=UTF-8&page=") + "---Every film there is\n";
  struct Case {
    const char* path;
    int status;
    std::string says;  // standard output, or in standard error
  };
  const Case cases[] = {
      {"/", 0, films},
      {"/moved", 0, films},  // the relative link resolved against where the page moved to
      {"/nolink", 1, "names no search of its own"},
      {"/post", 1, "only by POST"},
      {"/broken", 1, "no well-formed XML"},
      {"/bomb", 1, "declares a document type"},
      {"/huge", 1, "search description is too large"},
      {"/bigpage", 1, "site's page is too large"},
      {"/gone", 1, "answered 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Outcome run = Binary({"discover", site.Address(c.path)});
    EXPECT_EQ(run.status, c.status) << run.err;
    // A successful run must print exactly this line and nothing more; a failed one need only
    // contain the phrase somewhere in its error text.
    if (c.status == 0)
      EXPECT_EQ(run.out, c.says);
    else
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // The keyword comes from the description's name, an address by number giving none.
  const Outcome json = Binary({"discover", site.Address("/"), "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"suggest\":\"" + site.Address("/ac?q=|1|") + "\""), std::string::npos)
      << json.out;
  EXPECT_EQ(json.out.find("\"icon_bytes\":0"), std::string::npos) << json.out;
  // The site's own log shows that the icon was really requested over HTTP, which the program's
  // output alone could not prove.
  EXPECT_NE(site.Log().find("GET /icon.png"), std::string::npos) << site.Log();
}

TEST(QuerloLinksDiscover, AddsAndSaysWhatWasWrong) {
  const std::string links = Scratch("Main.txt");
  // Lines end in a bare carriage return here, and binary mode keeps them so. The temporary stream
  // closes at the end of the statement, so the file is complete before the first run.
  std::ofstream(links, std::ios::binary) << "Web\rG !g|||https://g.example/?q=|1|---G\r";
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;  // standard output, or in standard error
  };
  // The first case is the only one that changes the file. The second asks for "G" and meets "!g",
  // so keywords are compared without regard to case.
  const Case cases[] = {
      {{"add", links, "--name", "Kino", "--template", "https://kino.example/?q=|1|", "--keyword",
        "kino"},
       0,
       "Kino !kino|||https://kino.example/?q=|1|---\n"},
      {{"add", links, "--name", "Kino", "--template", "https://kino.example/?q=|1|", "--keyword",
        "G"},
       1,
       "!g is the keyword of G already."},
      {{"add", links, "--name", "Kino"}, 2, "add needs --name and --template"},
      {{"add", links, "--name", "A", "--name", "B", "--template", "t"}, 2, "given twice"},
      {{"discover"}, 2, "no ADDRESS given"},
      {{"discover", "https://example.com/s?q=fish&x=1", "--words", "fish"},
       0,
       "example.com !example|||https://example.com/s?q=|1|&x=1---\n"},
      {{"discover", "https://example.com/s?q=fish", "--words", "chips"}, 1, "stand nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome run = Binary(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 0)
      EXPECT_EQ(run.out, c.says);
    else
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // The new line stands directly under the "Web" heading, before the older entry, and keeps the
  // file's carriage returns.
  EXPECT_EQ(
      Slurp(links),
      "Web\rKino !kino|||https://kino.example/?q=|1|---\rG !g|||https://g.example/?q=|1|---G\r");
  // The backup holds the file as it was before the one successful add; a refused add that wrote a
  // backup would have put the Kino line in it.
  EXPECT_EQ(Slurp(links + ".bak"), "Web\rG !g|||https://g.example/?q=|1|---G\r");
  std::remove(links.c_str());
  std::remove((links + ".bak").c_str());
}

}  // namespace
}  // namespace querlo
