// querlo-links icons against the test server: each host asked once, a failure remembered, the
// cache used the second time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include "icons/icon_store.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "icons/icon_store.h"
#include "shell_text.h"
#include "suggest_server.h"

namespace querlo {
namespace {

using testing_shell::Quote;
using testing_shell::Slurp;

struct Outcome {
  // The exit code, or -1 when the shell did not end by exiting, for example when a signal killed
  // it.
  int status;
  std::string out, err;
};

// The server lives in the test's own process while the program under test runs as a child through
// the shell, so they meet only over the loopback port, the links file and the cache folder.
class QuerloLinksIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps tests running at the same time in separate processes out of each
    // other's folder.
    folder_ = ::testing::TempDir() + "querlo-icons-" + std::to_string(::getpid());
    // A cache left by an earlier run with the same id would turn the expected "fetch" into "cache"
    // or "failed".
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::string port = std::to_string(server_.Port());
    links_ = folder_ + "/links.txt";
    std::ofstream(links_, std::ios::binary) << "Web\r\n"
                                               "Red|||http://127.0.0.1:" +
                                                   port +
                                                   "/a?q=|1|---an icon\r\n"
                                                   "Red again|||http://127.0.0.1:" +
                                                   port +
                                                   "/b?q=|1|\r\n"
                                                   "Missing|||http://localhost:" +
                                                   port +
                                                   "/c?q=|1|---404\r\n"
                                                   "Any language|||https://|1|.example.org/\r\n";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  Outcome Run(const std::vector<std::string>& args) {
    // Set for this one command only, so the user's real cache is neither read nor changed.
    std::string command = "XDG_CACHE_HOME=" + Quote(folder_ + "/cache") + " " +
                          Quote(QUERLO_LINKS_BIN) + " icons " + Quote(links_);
    for (const std::string& arg : args) command += " " + Quote(arg);
    const std::string out = folder_ + "/out", err = folder_ + "/err";
    command += " </dev/null >" + Quote(out) + " 2>" + Quote(err);
    const int raw = std::system(command.c_str());
    // std::system gives a wait status, not an exit code: WEXITSTATUS means something only once
    // WIFEXITED holds.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  }
  std::vector<std::string> IconsAsked() const {
    std::vector<std::string> asked;
    for (const std::string& line : server_.Requests())
      if (line.rfind("ICON ", 0) == 0) asked.push_back(line.substr(5));
    return asked;
  }
  std::string Cached(const std::string& name) const {
    return folder_ + "/cache/querlo/icons/" + name;
  }

  fakes::SuggestServer server_;
  std::string folder_;
  std::string links_;
};

TEST_F(QuerloLinksIcons, EachHostIsAskedOnceAndAFailureIsRemembered) {
  // Without --fetch the program only reports what it would do, so the server must have seen no
  // icon request.
  const Outcome before = Run({});
  EXPECT_EQ(before.status, 0) << before.err;
  EXPECT_EQ(before.out,
            "Red\t127.0.0.1\tfetch\nRed again\t127.0.0.1\tfetch\nMissing\tlocalhost\tfetch\n"
            "Any language\t\tnone\n");
  EXPECT_TRUE(IconsAsked().empty());

  const std::string after =
      "Red\t127.0.0.1\tcache\nRed again\t127.0.0.1\tcache\nMissing\tlocalhost\tfailed\n"
      "Any language\t\tnone\n";
  const Outcome fetched = Run({"--fetch"});
  EXPECT_EQ(fetched.status, 0);
  EXPECT_EQ(fetched.out, after);
  // One host's failure goes to stderr and leaves the exit status at 0.
  EXPECT_EQ(fetched.err, "querlo-links: localhost: HTTP status 404\n");
  EXPECT_EQ(IconsAsked(), (std::vector<std::string>{"127.0.0.1", "localhost"}));
  // Named by the host's hash, the host inside.
  EXPECT_EQ(
      Slurp(Cached(icons::CacheName("127.0.0.1") + ".icon")).compare(0, 14, "127.0.0.1\n\x89PNG"),
      0);
  EXPECT_EQ(Slurp(Cached(icons::CacheName("localhost") + ".failed")), "localhost\n");

  // A fresh icon and a failure of today: nothing is asked again.
  const Outcome again = Run({"--fetch", "--json"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, R"({"icons":[{"host":"127.0.0.1","name":"Red","source":"cache"},)"
                       R"({"host":"127.0.0.1","name":"Red again","source":"cache"},)"
                       R"({"host":"localhost","name":"Missing","source":"failed"},)"
                       R"({"host":null,"name":"Any language","source":"none"}]})"
                       "\n");
  // The server's list spans the whole test, so two still means the second --fetch added none.
  EXPECT_EQ(IconsAsked().size(), 2u);
}

}  // namespace
}  // namespace querlo
