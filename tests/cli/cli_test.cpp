/*
 * Runs querlo-links on small link files and compares its standard output, standard error and exit
 * status with the expected texts. Two runners return the same Outcome: Cli calls RunCli with
 * string streams, Binary starts the built program through the shell. Where QUERLO_LINKS_EXE is
 * set, Cli hands over to Binary, so one table of cases serves both systems. Status 0 is success, 1
 * a failure, a declined question or a finding, and 2 wrong usage. Files that a test writes carry
 * the process number in their names or their folder's.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "build_settings.h"
#include "cli/cli_commands.h"
#include "cli/cli_output.h"
#include "platform/file_system.h"
#include "shell_text.h"
#include "suggest_server.h"

namespace querlo::cli {
namespace {

// Strings at namespace scope are built in the order of their definitions within a file, so
// kFixtures must stay above the paths made from it, here and further down; otherwise they would be
// joined to a string not yet built.
const std::string kFixtures = QUERLO_FIXTURES;
const std::string kEleven = kFixtures + "/eleven.txt";
const std::string kTemplates = kFixtures + "/templates.txt";
constexpr const char* kQuestion =
    "Querlo: The search box is empty.  Would you like to execute the link without any search "
    "terms?\n";

// Status -1 stands for a program that did not exit normally, so it matches none of the expected
// statuses.
struct Outcome {
  int status;
  std::string out, err;
};

using testing_shell::Quote;
using testing_shell::Slurp;

// The program the cases run. By default the Linux build: in-process (Cli) and as the built
// binary (Binary). With QUERLO_LINKS_EXE naming querlo-links.exe (scripts/test.d/35-cli-win.sh),
// every case runs that program under the Wine loader QUERLO_WINE, with the same expectations.
const std::string& WindowsProgram() {
  // A std::string may not be made from a null pointer, so an unset variable becomes the empty
  // string, which OnWindows takes for the Linux run. The environment is read at the first call,
  // and a later change to it has no effect.
  static const std::string exe =
      std::getenv("QUERLO_LINKS_EXE") ? std::getenv("QUERLO_LINKS_EXE") : "";
  return exe;
}
bool OnWindows() {
  return !WindowsProgram().empty();
}

// A host path as the Windows program names it: Wine's drive Z: is the host's root. Every
// argument that begins with '/' is such a path.
std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + path;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: it would be found at each place and the loop would not
// end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The built binary, with no terminal on standard input; `to_out` replaces the redirection of
// standard output to a file. On Windows the paths in its messages are given back in the host's
// form.
Outcome Binary(const std::vector<std::string>& args, const std::string& env = "",
               const std::string& to_out = "") {
  // CTest runs the tests in parallel processes: each needs files of its own.
  const std::string dir = ::testing::TempDir() + "querlo-cli-" + std::to_string(::getpid()) + ".";
  // `env` goes in front unquoted, so the shell takes it as assignments for this one command;
  // callers quote the values inside it.
  std::string command = env + " " + Quote(QUERLO_LINKS_BIN);
  std::vector<std::pair<std::string, std::string>> paths;
  if (OnWindows()) {
    // Wine makes the Windows command line from the arguments in the Unix locale's character
    // set; Windows has no such step, so the locale is fixed to UTF-8 here.
    command = env + " LC_ALL=C.UTF-8 " + Quote(std::getenv("QUERLO_WINE")) + " " +
              Quote(WindowsProgram());
  }
  for (const std::string& arg : args) {
    std::string given = arg;
    if (OnWindows() && !arg.empty() && arg[0] == '/') {
      given = WindowsPath(arg);
      paths.emplace_back(given, arg);
    }
    command += " " + Quote(given);
  }
  // Standard input is /dev/null, so the question about empty terms is answered by its default.
  // `to_out` is shell text and goes in unquoted, as ">&-" must act as a redirection.
  command += " </dev/null " + (to_out.empty() ? ">" + Quote(dir + "cli.out") : to_out) + " 2>" +
             Quote(dir + "cli.err");
  const int raw = std::system(command.c_str());
  // std::system gives a wait status, not the exit code: a program that ends with 2 is seen as 512
  // on Linux, and WEXITSTATUS turns that into 2.
  Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir + "cli.out"),
                  Slurp(dir + "cli.err")};
  std::remove((dir + "cli.out").c_str());
  std::remove((dir + "cli.err").c_str());
  for (const auto& [windows, host] : paths) {
    ReplaceAll(outcome.out, windows, host);
    ReplaceAll(outcome.err, windows, host);
  }
  return outcome;
}

// In-process, with standard input answering the question when `interactive`; on Windows the
// program, which has no terminal here.
Outcome Cli(const std::vector<std::string>& args, const std::string& typed = "",
            bool interactive = false) {
  // `typed` and `interactive` are dropped on this path, so cases that depend on a typed answer
  // have to be skipped on Windows.
  if (OnWindows()) return Binary(args);
  std::ostringstream out, err;
  std::istringstream in(typed);
  const int status = RunCli(args, out, err, in, interactive);
  return {status, out.str(), err.str()};
}

// A link file of the test's own, removed at the end.
class TempLinkFile {
 public:
  // The process number separates parallel test processes and count_ the objects within one, as in
  // "querlo-links-4711-0.txt". path_ is set before the body runs, which needs it to open the file.
  // The stream is a temporary, so the text is written out and the file closed before the
  // constructor returns.
  explicit TempLinkFile(const std::string& bytes)
      : path_(::testing::TempDir() + "querlo-links-" + std::to_string(::getpid()) + "-" +
              std::to_string(count_++) + ".txt") {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  // Only the file itself goes; what the program writes beside it, such as the import's .bak copy,
  // is left to the test to remove.
  ~TempLinkFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  static inline int count_ = 0;
  std::string path_;
};

TEST(QuerloLinks, ListsTheElevenLineExample) {
  const Outcome categories = Cli({"categories", kEleven});
  EXPECT_EQ(categories.out, "Querlo Home Page\nWeb\nWorld News\nNews\n");
  EXPECT_EQ(categories.err, "");
  EXPECT_EQ(categories.status, 0);

  // Each engine line is the name, a tab and the description, and the tab stays where the
  // description is empty.
  const std::string world = "Wire\tNews wire\nDaily\t\nLate\t\n";
  struct Case {
    std::vector<std::string> pick;
    std::string out;
  };
  const Case cases[] = {
      {{"--category", "Web"}, "Finder\tGeneral search\nLister\tListing search\n"},
      {{"--category-at", "1"}, "Finder\tGeneral search\nLister\tListing search\n"},
      {{"--category", "World News"}, world},
      {{"--category", "News"}, "Paper\tPaper\n"},  // its own line 10, not line 5
      {{"--category-at", "3"}, "Paper\tPaper\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"engines", kEleven};
    args.insert(args.end(), c.pick.begin(), c.pick.end());
    const Outcome run = Cli(args);
    EXPECT_EQ(run.out, c.out) << c.pick[1];
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
  EXPECT_EQ(Cli({"url", kEleven, "--category", "Web", "--engine", "Lister", "--", "p", "q"}).out,
            "list?k=p+q&n=\n");
}

// The terms are cut at commas into as many pieces as the template can take, and the last piece
// keeps what is left. With three places, "x y , u v , z,w" gives "x y ", "u v " and "z,w": blanks
// after a cutting comma go, blanks before it stay as "+", and the comma left over becomes %2C. In
// the one-three case the terms are not cut at all and |3| is printed as it stands; a repeated |1|
// is filled once.
TEST(QuerloLinks, BuildsTheAddressesOfTheExamples) {
  struct Case {
    const char* engine;
    const char* terms;
    const char* url;
  };
  // A blank becomes "+", while "+", "/" and "," become %2B, %2F and %2C; "%" passes unchanged, so
  // "50% off" gives "50%+off". The word naked is swapped for a fixed phrase when it is the whole
  // of the terms, whatever its case and the blanks around it; "naked truth" is an ordinary search.
  const Case cases[] = {
      {"one", "red wine", "find?q=red+wine"},
      {"one", "a+b/e, d", "find?q=a%2Bb%2Fe%2C+d"},
      {"one", "50% off", "find?q=50%+off"},
      {"three", "x y , u v , z,w", "f?a=x+y+&b=u+v+&d=z%2Cw"},
      {"three", "x,,z", "f?a=x&b=&d=z"},
      {"two", ",b", "f?a=&b=b"},
      {"one-three", "p, q", "f?a=p%2C+q&d=|3|"},
      {"one-twice", "k", "f?a=k&b=|1|"},
      {"two-one", "one", "f?a=&b=one"},
      {"two-only", "one", "f?a="},
      {"three-two-one", "x,y,|1|", "a=x&b=y&d=|1|"},
      {"blanks", "a b", " find?q=a+b "},
      {"one", "  NAKED  ", "find?q=I+am+a+butthead"},
      {"one", "naked truth", "find?q=naked+truth"},
      {"one-two", "NAKED", "find?q=I+am+a+butthead&r="},
      {"two-empty", "", "find?q="},
      {"plain", "whatever", "plain"},
  };
  for (const Case& c : cases) {
    const Outcome run =
        Cli({"url", kTemplates, "--category", "Templates", "--engine", c.engine, "--", c.terms});
    EXPECT_EQ(run.out, std::string(c.url) + "\n") << c.engine << " with '" << c.terms << "'";
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
}

TEST(QuerloLinks, HomePageEntryOpensTheHomePage) {
  // The first list names its type because the loop deduces the element type from it; the second
  // may then stay in bare braces.
  for (const std::vector<std::string>& pick :
       {std::vector<std::string>{"--category-at", "0"}, {"--category", "Querlo Home Page"}}) {
    std::vector<std::string> args = {"url", kEleven};
    args.insert(args.end(), pick.begin(), pick.end());
    args.push_back("ignored terms");
    const Outcome run = Cli(args);
    EXPECT_EQ(run.out, std::string(kHomePageAddress) + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
}

TEST(QuerloLinks, JoinsTermsWithSingleBlanks) {
  EXPECT_EQ(Cli({"url", kTemplates, "--category-at", "1", "--engine-at", "1", "a", "b,", "c"}).out,
            "find?q=a+b%2C+c\n");
}

TEST(QuerloLinks, AsksAboutEmptyTerms) {
  struct Case {
    std::vector<std::string> extra;
    std::string typed;
    bool interactive;
    std::string out;
  };
  // --yes and --no give the answer but do not silence the question, which is printed in each of
  // these cases. An empty typed line means the default, Yes.
  const Case cases[] = {
      {{"--yes"}, "", false, "find?q=\n"},
      {{"--no"}, "", false, ""},
      {{}, "", false, "find?q=\n"},  // no terminal: the default button, Yes
      {{}, "n\n", true, ""},
      {{}, "y\n", true, "find?q=\n"},
      {{}, "\n", true, "find?q=\n"},
  };
  for (const Case& c : cases) {
    if (c.interactive && OnWindows()) continue;  // the runner has no terminal to give it
    std::vector<std::string> args = {"url",       kTemplates, "--category",
                                     "Templates", "--engine", "one"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Outcome run = Cli(args, c.typed, c.interactive);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, std::string(kQuestion) + (c.interactive ? "[Y/n] " : ""));
    // A declined search prints no address and ends with 1, so the status can be derived from the
    // expected output.
    EXPECT_EQ(run.status, c.out.empty() ? 1 : 0);
  }
}

TEST(QuerloLinks, ReportsFailuresOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    std::string out, err;
  };
  const std::string missing = kFixtures + "/no-such-file.txt";
  const std::string no_engines = kFixtures + "/no-engines.txt";
  // `categories` still prints the home page entry when the file is missing or has no engines,
  // whereas `engines` and `url` print nothing. Names are compared with their case, so "web" does
  // not find "Web". Engine index 0 and the entry "UP TO CATEGORIES" stand for no engine and get a
  // message of their own, unlike an index past the end: Web has two engines, so 3 is the first
  // such index.
  const Case cases[] = {
      {{"categories", missing},
       "Querlo Home Page\n",
       "Error!: Database Link File does not exist\n"},
      {{"categories", no_engines},
       "Querlo Home Page\n",
       "Querlo: " + no_engines + " does not appear to be a Querlo link file\n"},
      {{"engines", missing, "--category", "Web"},
       "",
       "Error!: Database Link File does not exist\n"},
      {{"engines", kEleven, "--category-at", "0"},
       "",
       "querlo-links: Querlo Home Page is no category; it has no engines\n"},
      {{"url", kEleven, "--category-at", "0", "--engine-at", "1"},
       "",
       "querlo-links: Querlo Home Page is no category; it has no engines\n"},
      {{"url", kEleven, "--category", "Web", "--engine-at", "0"},
       "",
       "Querlo: No Specific Search Engine Selected\n"},
      {{"url", kEleven, "--category", "Web", "--engine", "UP TO CATEGORIES"},
       "",
       "Querlo: No Specific Search Engine Selected\n"},
      {{"engines", kEleven, "--category", "web"}, "", "querlo-links: no category named 'web'\n"},
      {{"engines", kEleven, "--category-at", "4"}, "", "querlo-links: no category at index 4\n"},
      {{"url", kEleven, "--category", "Web", "--engine-at", "3"},
       "",
       "querlo-links: no engine at index 3\n"},
      {{"url", kTemplates, "--category", "Templates", "--engine", "empty", "x"},
       "",
       "querlo-links: nothing to open\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = Cli(c.args);
    EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, 1);
  }
}

TEST(QuerloLinks, UsageErrors) {
  // Each line breaks the rules of the command line: a command or file left out, a word too many,
  // an option without its value, a value that is no index or no known code page, two options that
  // exclude each other, or an option the command does not take. Status 2 keeps these apart from
  // failures of a well-formed request, which end with 1.
  const std::vector<std::string> cases[] = {
      {},
      {"search"},
      {"categories"},
      {"categories", kEleven, "extra"},
      {"engines", kEleven},
      {"engines", kEleven, "--category"},
      {"engines", kEleven, "--category-at", "-1"},
      {"engines", kEleven, "--category", "Web", "--category-at", "1"},
      {"engines", kEleven, "--category", "Web", "--engine", "Finder"},
      {"url", kEleven, "--category", "Web"},
      {"url", kEleven, "--category", "Web", "--engine-at", "x1"},
      {"url", kEleven, "--category", "Web", "--engine-at", "1", "--yes", "--no"},
      {"url", kEleven, "--category", "Web", "--engine-at", "1", "--later"},
      {"--version", "now"},
      {"check"},
      {"check", kEleven, "--category", "Web"},
      {"check", kEleven, "--yes"},
      {"categories", kEleven, "--legacy-codepage"},
      {"categories", kEleven, "--legacy-codepage", "0"},
      {"categories", kEleven, "--legacy-codepage", "12345"},
  };
  for (const auto& args : cases) {
    const Outcome run = Cli(args);
    EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: querlo-links"), std::string::npos);
  }
  EXPECT_EQ(Cli({"--version"}).out, "2.1\n");
  EXPECT_EQ(Cli({"--help"}).status, 0);
  // rfind with position 0 looks at the start of the text alone, so a result of 0 means "begins
  // with".
  EXPECT_EQ(Cli({"--help"}).out.rfind("usage: querlo-links categories LINKFILE [--json]\n", 0), 0u);
}

// A file in an older editor's "ANSI" is read in the code page given, and printed as UTF-8.
TEST(QuerloLinks, ReadsLegacyFilesInTheCodePageGiven) {
  const std::string path =
      ::testing::TempDir() + "querlo-cli-" + std::to_string(::getpid()) + ".cp1251.txt";
  std::ofstream(path, std::ios::binary)
      << "\xD1\xEB\xEE\xE2\xE0\xF0\xE8\r\n"  // "Словари" in Windows-1251
         "Wiki|||https://ru.example/?q=|1|---\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n";
  // The same bytes give different texts: D1 is U+0421 in Windows-1251 and U+00D1 in Windows-1252.
  // Both are expected as UTF-8 on output, so the second case shows the default at work, not an
  // error.
  const struct {
    std::vector<std::string> options;
    std::string category, description;
  } cases[] = {
      {{"--legacy-codepage", "1251"},
       "\u0421\u043b\u043e\u0432\u0430\u0440\u0438",
       "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
      {{},
       "\u00d1\u00eb\u00ee\u00e2\u00e0\u00f0\u00e8",
       "\u00d0\u00f3\u00f1\u00f1\u00ea\u00e8\u00e9"},  // Windows-1252, the default
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"categories", path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(Cli(args).out, "Querlo Home Page\n" + c.category + "\n");
    args = {"engines", path, "--category-at", "1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(Cli(args).out, "Wiki\t" + c.description + "\n");
  }
  const Outcome check = Cli({"check", path, "--legacy-codepage", "1251"});
  EXPECT_EQ(check.out.rfind("0: legacy-encoding: ", 0), 0u) << check.out;
  EXPECT_EQ(check.status, 1);
  std::remove(path.c_str());
}

TEST(QuerloLinksBinary, ExitStatusesAndStreams) {
  const Outcome ok =
      Binary({"url", kEleven, "--category", "Web", "--engine", "Finder", "red wine"});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out, "find?q=red+wine\n");
  EXPECT_EQ(ok.err, "");
  const Outcome asked = Binary({"url", kEleven, "--category", "Web", "--engine", "Finder"});
  EXPECT_EQ(asked.status, 0);  // standard input is no terminal: Yes
  EXPECT_EQ(asked.out, "find?q=\n");
  EXPECT_EQ(asked.err, kQuestion);
  EXPECT_EQ(Binary({"categories", kFixtures + "/no-engines.txt"}).status, 1);
  EXPECT_EQ(Binary({"url"}).status, 2);
  EXPECT_EQ(Binary({"--version"}).out, "2.1\n");
}

// What a stand-in opener was handed, once it has a whole line (30 s at most): on Windows the
// shell starts the browser (here Wine's, which calls xdg-open) and returns without waiting.
std::string Opened(const std::string& log) {
  // On Linux one reading is enough, because the program waits for xdg-open and reports how it
  // ended. Otherwise the wait is for a final line feed and not just for some content, as the log
  // may be caught half written; 600 tries of 50 ms make the 30 s.
  std::string opened = Slurp(log);
  for (int tries = 0; OnWindows() && tries < 600 && (opened.empty() || opened.back() != '\n');
       ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    opened = Slurp(log);
  }
  return opened;
}

TEST(QuerloLinksBinary, OpensTheAddressWithoutAShell) {
  // A stand-in opener that records its arguments, one per line.
  const std::string dir = ::testing::TempDir() + "querlo-open-" + std::to_string(::getpid()) + "/";
  ::mkdir(dir.c_str(), 0755);
  const std::string log = dir + "args";
  std::remove(log.c_str());
  {
    std::ofstream opener(dir + "xdg-open");
    opener << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> " << Quote(log)
           << "; done\n";
  }
  ::chmod((dir + "xdg-open").c_str(), 0755);
  const std::string env = "PATH=" + Quote(dir) + ":\"$PATH\"";
  // A web address, which Windows hands to the browser; the Linux opener takes anything.
  TempLinkFile web("Web\r\nSite|||https://s.example/?k=|1|&n=|2|---\r\n");
  // If a shell read the address, the semicolon, pipe, $( ) and backquotes in it would start
  // commands. They are expected back unchanged, with just the blanks turned into "+". The log has
  // one line per argument, so a split address would show as several lines.
  const Outcome run = Binary({"url", web.path(), "--category", "Web", "--engine", "Site", "--open",
                              "--", "a;b $(touch marker)|c", "`x`"},
                             env);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "https://s.example/?k=a;b+$(touch+marker)|c+`x`&n=\n");
  // One argument, verbatim; but Wine's hand-off to the browser escapes | and ` as %7C and
  // %60, as a browser sends them anyway.
  EXPECT_EQ(Opened(log),
            OnWindows() ? "https://s.example/?k=a;b+$(touch+marker)%7Cc+%60x%60&n=\n" : run.out);

  // Writing over the file keeps its mode, so the execute permission set above still holds. It has
  // to be closed before the run, or the script's text could still sit in the stream's buffer.
  std::ofstream failing(dir + "xdg-open");
  failing << "#!/bin/sh\nexit 3\n";
  failing.close();
  const Outcome failed =
      Binary({"url", kEleven, "--category", "Web", "--engine", "Finder", "--open", "x"}, env);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "find?q=x\n");
  // Windows cannot see how the browser ends; it refuses what names neither a file nor a web
  // address, with an error number that differs between its versions.
  if (OnWindows())
    EXPECT_EQ(failed.err.rfind("querlo-links: the address could not be handed to the browser", 0),
              0u)
        << failed.err;
  else
    EXPECT_EQ(failed.err, "querlo-links: xdg-open failed with exit status 3\n");
  std::remove(log.c_str());
  std::remove((dir + "xdg-open").c_str());
  ::rmdir(dir.c_str());
}

TEST(QuerloLinksBinary, UnreadableFile) {
  // A file that exists but cannot be read; root reads any file, but not /proc/self/mem at 0.
  std::string path = "/proc/self/mem";
  if (::geteuid() != 0) {
    path = ::testing::TempDir() + "querlo-unreadable-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path) << "Web\r\nA|||a\r\n";
    ::chmod(path.c_str(), 0);
  }
  // A file that is there but cannot be read gets a message of its own, different from the one for
  // a missing file; the home page entry is listed all the same.
  const Outcome run = Binary({"categories", path});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Querlo Home Page\n");
  EXPECT_EQ(run.err, "querlo-links: cannot read " + path + "\n");
  const Outcome engines = Binary({"engines", path, "--category-at", "1"});
  EXPECT_EQ(engines.status, 1);
  EXPECT_EQ(engines.out, "");
  if (path != "/proc/self/mem") std::remove(path.c_str());
}

TEST(QuerloLinksBinary, OutputThatCannotBeWrittenIsAFailure) {
  // /dev/full can be opened but fails each write as if the disk were full, and ">&-" starts the
  // program with standard output closed. The listing itself would succeed in both, so status 1
  // shows that the result of writing is looked at before the program ends.
  for (const std::string to_out : {">/dev/full", ">&-"}) {
    const Outcome run = Binary({"categories", kEleven}, "", to_out);
    EXPECT_EQ(run.status, 1) << to_out;
    EXPECT_EQ(run.err, "querlo-links: cannot write to standard output\n") << to_out;
  }
}

// The home page entry needs no file, in the bar as here; the missing file is still reported.
TEST(QuerloLinks, HomePageEntryWithoutTheFile) {
  // No terms are given, yet standard error holds just the missing file: for the home page the
  // question about empty terms is not asked.
  const Outcome run = Cli({"url", kFixtures + "/no-such-file.txt", "--category-at", "0"});
  EXPECT_EQ(run.out, std::string(kHomePageAddress) + "\n");
  EXPECT_EQ(run.err, "Error!: Database Link File does not exist\n");
  EXPECT_EQ(run.status, 0);
}

// What the opener would take for something else than the printed address is not opened.
TEST(QuerloLinksBinary, DoesNotOpenWhatTheOpenerWouldMisread) {
  const std::string dir = ::testing::TempDir() + "querlo-nul-" + std::to_string(::getpid()) + "/";
  ::mkdir(dir.c_str(), 0755);
  const std::string log = dir + "args";
  std::ofstream(dir + "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " << Quote(log) << "\n";
  ::chmod((dir + "xdg-open").c_str(), 0755);
  const std::string env = "PATH=" + Quote(dir) + ":\"$PATH\"";
  using namespace std::string_literals;
  // The s suffix makes a std::string of the full length; as a plain literal the text would end at
  // the \0 and the second engine would be lost with it.
  TempLinkFile file("Odd\r\nnul|||https://a.example/?q=|1|\0.evil.example\r\ndash|||-x|1|\r\n"s);
  const struct {
    const char* engine;
    std::string out, err;
  } cases[] = {
      {"nul", "https://a.example/?q=x\0.evil.example\n"s,
       "querlo-links: the address holds a NUL byte, which would cut it short; not opened\n"},
      {"dash", "-xx\n",
       "querlo-links: the address begins with '-', which would be taken for an option; not "
       "opened\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = Binary(
        {"url", file.path(), "--category-at", "1", "--engine", c.engine, "--open", "x"}, env);
    EXPECT_EQ(run.status, 1) << c.engine;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(Slurp(log), "");
  }
  std::remove((dir + "xdg-open").c_str());
  ::rmdir(dir.c_str());
}

// One item, one line: tabs, line feeds and backslashes are escaped, and picks match the item
// as printed. JSON keeps every text exact.
TEST(QuerloLinks, ItemTextsStayOnOneLine) {
  // The lone LF in "line\nfeed" does not end the line and so belongs to the description. The
  // backslash is escaped as well, so that a real tab, printed as \t, differs from a backslash
  // followed by t.
  TempLinkFile file("Tab\there\r\nA\\B\tC|||https://a.example/?q=|1|---line\nfeed\r\n");
  EXPECT_EQ(Cli({"categories", file.path()}).out, "Querlo Home Page\nTab\\there\n");
  const Outcome engines = Cli({"engines", file.path(), "--category", "Tab\\there"});
  EXPECT_EQ(engines.out, "A\\\\B\\tC\tline\\nfeed\n");
  EXPECT_EQ(engines.status, 0);
  EXPECT_EQ(Cli({"url", file.path(), "--category-at", "1", "--engine", "A\\\\B\\tC", "q"}).out,
            "https://a.example/?q=q\n");
  EXPECT_EQ(Cli({"engines", file.path(), "--category-at", "1", "--json"}).out,
            R"({"category":{"index":1,"name":"Tab\there"},"engines":[{"description":"line\nfeed",)"
            R"("index":1,"keyword":null,"name":"A\\B\tC","template":"https://a.example/?q=|1|"}],)"
            R"("header_line":1})"
            "\n");
}

// Nothing in an item reaches the terminal as a control character: C0 and DEL are printed as
// \xNN, the C1 range as \u0080..\u009f, and each printed form picks its item.
TEST(QuerloLinks, ControlCharactersArePrintedEscaped) {
  using namespace std::string_literals;
  // The last item holds the four characters \x1b as typed and is printed with a doubled backslash,
  // while a real ESC is printed with a single one, so a printed form names one text. U+00A0 is the
  // first character past the C1 range and passes unchanged.
  const struct {
    std::string item, printed;
  } cases[] = {
      {"\x1b[31mRed", "\\x1b[31mRed"},
      {"Nul\0here"s, "Nul\\x00here"},
      {"Bell\x07 and DEL\x7f", "Bell\\x07 and DEL\\x7f"},
      {"Next line\u0085 CSI\u009b", "Next line\\u0085 CSI\\u009b"},
      {"\\x1b as typed, \u00a0no-break", "\\\\x1b as typed, \u00a0no-break"},
  };
  std::string bytes, listed = "Querlo Home Page\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Each category gets an engine with its own number, so the answer E2 proves that the printed
    // form picked the third category.
    bytes += cases[i].item + "\r\nE" + std::to_string(i) + "|||https://e.example/?q=|1|\r\n\r\n";
    listed += cases[i].printed + "\n";
  }
  TempLinkFile file(bytes);
  EXPECT_EQ(Cli({"categories", file.path()}).out, listed);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Outcome picked = Cli({"engines", file.path(), "--category", cases[i].printed});
    EXPECT_EQ(picked.out, "E" + std::to_string(i) + "\t\n") << cases[i].printed;
    EXPECT_EQ(picked.status, 0);
  }
}

// A file system that counts the readings of whole files.
class CountingFiles : public StdFileSystem {
 public:
  // Counts, then passes on to the real reading. The counter is mutable because the overridden
  // method is const, and so is the object handed to RunCli.
  ReadResult ReadStamped(const std::string& path, std::uint64_t max_bytes, std::string& bytes,
                         FileStamp& stamp, ReadRoom room) const override {
    ++reads;
    return StdFileSystem::ReadStamped(path, max_bytes, bytes, stamp, room);
  }
  mutable int reads = 0;
};

// The templates of --json come from one more reading of the file, however many engines.
TEST(QuerloLinks, EnginesJsonReadsTheFileAsOftenForAnyNumberOfEngines) {
  if (OnWindows()) GTEST_SKIP() << "counts the readings of the library, in-process";
  std::vector<int> reads;
  // The two counts are compared with each other and not with a fixed number, so the library may
  // change how often it reads as long as the number of engines does not matter.
  for (const int engines : {1, 40}) {
    std::string bytes = "Web\r\n";
    for (int i = 0; i < engines; ++i)
      bytes += "E" + std::to_string(i) + "|||https://e.example/?q=|1|---e\r\n";
    TempLinkFile file(bytes);
    const CountingFiles files;
    std::ostringstream out, err;
    std::istringstream in;
    EXPECT_EQ(RunCli({"engines", file.path(), "--category-at", "1", "--json"}, out, err, in, false,
                     files),
              0);
    // The last engine is looked for: with 40 of them its index is 40 but its name E39, since names
    // here count from 0 and indexes from 1.
    EXPECT_NE(
        out.str().find(R"("index":)" + std::to_string(engines) + R"(,"keyword":null,"name":"E)" +
                       std::to_string(engines - 1) + R"(","template":"https://e.example/?q=|1|"})"),
        std::string::npos)
        << out.str();
    reads.push_back(files.reads);
  }
  EXPECT_EQ(reads[0], reads[1]);
}

TEST(QuerloLinks, JsonDocuments) {
  // The documents are compared as text, so the order of keys matters: it is alphabetical at each
  // level. An engine without a keyword has null in `engines`, the `url` document has no such key
  // here, and the home page gives no engine object at all.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"categories", kEleven, "--json"},
       R"({"categories":[{"index":0,"name":"Querlo Home Page"},{"index":1,"name":"Web"},)"
       R"({"index":2,"name":"World News"},{"index":3,"name":"News"}]})"},
      {{"engines", kEleven, "--category", "Web", "--json"},
       R"({"category":{"index":1,"name":"Web"},"engines":[{"description":"General search",)"
       R"("index":1,"keyword":null,"name":"Finder","template":"find?q=|1|"},)"
       R"({"description":"Listing search","index":2,"keyword":null,"name":"Lister",)"
       R"("template":"list?k=|1|&n=|2|"}],"header_line":1})"},
      {{"url", kEleven, "--category", "Web", "--engine-at", "2", "--json", "--", "a", "b"},
       R"({"address":"list?k=a+b&n=","category":{"index":1,"name":"Web"},)"
       R"("engine":{"description":"Listing search","index":2,"name":"Lister",)"
       R"("template":"list?k=|1|&n=|2|"}})"},
      {{"url", kEleven, "--category-at", "0", "--json"},
       R"({"address":")" + std::string(kHomePageAddress) +
           R"(","category":{"index":0,"name":"Querlo Home Page"}})"},
  };
  for (const auto& c : cases) {
    const Outcome run = Cli(c.args);
    EXPECT_EQ(run.out, c.out + "\n") << c.args[0];
    EXPECT_EQ(run.err, "");
  }
}

TEST(QuerloLinks, CheckReportsFindingsOneALine) {
  TempLinkFile file("Web\r\nA|||https://a.example/?q=|1|\r\nB|||www.b.example/?q=|1|---b\r\n");
  const Outcome found = Cli({"check", file.path()});
  EXPECT_EQ(found.out,
            "2: description-cut: The engine has no ---DESCRIPTION, which ends the reading of "
            "descriptions, so the engines below it show none; give it a description.\n"
            "3: no-scheme: The template does not start with a scheme such as https:, so it may "
            "not open in the browser; begin it with https://.\n");
  EXPECT_EQ(found.status, 1);
  EXPECT_EQ(Cli({"check", file.path(), "--json"}).out,
            R"([{"kind":"description-cut","line":2,"message":"The engine has no ---DESCRIPTION, )"
            R"(which ends the reading of descriptions, so the engines below it show none; give it )"
            R"(a description."},{"kind":"no-scheme","line":3,"message":"The template does not )"
            R"(start with a scheme such as https:, so it may not open in the browser; begin it )"
            R"(with https://."}])"
            "\n");
  // The link file in the data folder must stay free of findings. The plain form then prints
  // nothing, but --json still prints a document, the empty list.
  const Outcome clean = Cli({"check", kFixtures + "/../../data/Main.txt"});
  EXPECT_EQ(clean.out, "");
  EXPECT_EQ(clean.status, 0);
  const Outcome clean_json = Cli({"check", kFixtures + "/../../data/Main.txt", "--json"});
  EXPECT_EQ(clean_json.out, "[]\n");
  EXPECT_EQ(clean_json.status, 0);
  // A missing file ends with 1 like a file with findings; the message on standard error tells the
  // two apart.
  const Outcome missing = Cli({"check", kFixtures + "/no-such-file.txt"});
  EXPECT_EQ(missing.err, "Error!: Database Link File does not exist\n");
  EXPECT_EQ(missing.status, 1);
}

}  // namespace
}  // namespace querlo::cli

namespace querlo::cli {
namespace {

// As the tests below show, f belongs to Finder in Web, M to Map and e to Empty in Maps, and o to
// Orphan, which is under no category. Atlas in Maps also writes !m, but Map stands above it and
// owns the key.
const std::string kKeywords = kFixtures + "/keywords.txt";

// A `!key` word at either end of the terms sends `url` to its engine, whatever the picks, and
// is taken out before the template is filled; an unknown `!word` is an ordinary term.
TEST(QuerloLinksKeywords, UrlSearchesTheKeywordsEngine) {
  const std::vector<std::string> web_lister = {"--category", "Web", "--engine", "Lister", "--"};
  // The first word is tried before the last, and at most one is taken out: "!f x !m" searches
  // Finder for "x !m", while "!zz x !f" finds no key zz, goes on to the last word and leaves "!zz
  // x". "x!f" is no keyword word and stays a term. Where the key is all there was, as in "!f" with
  // --yes, the terms are then empty and the question comes up. Empty has no template, so "!e x"
  // has nothing to open.
  const struct {
    std::vector<std::string> args;
    std::string out, err;
    int status;
  } cases[] = {
      {{"!f", "red", "wine"}, "find?q=red+wine\n", "", 0},
      {{"red", "wine", "!F"}, "find?q=red+wine\n", "", 0},
      {{"!m", "Berlin,", "10"}, "map?c=Berlin&q=10\n", "", 0},  // the first line owns !m
      {{"Berlin,", "10", "!M"}, "map?c=Berlin&q=10\n", "", 0},
      {{"!f", "x", "!m"}, "find?q=x+!m\n", "", 0},
      {{"!zz", "x", "!f"}, "find?q=!zz+x\n", "", 0},  // the start word is no keyword
      {{"!f", "naked"}, "find?q=I+am+a+butthead\n", "", 0},
      {{"!o", "x"}, "orphan?q=x\n", "", 0},
      {{"!f", "--yes"}, "find?q=\n", kQuestion, 0},
      {{"--no", "!f"}, "", kQuestion, 1},
      {{"!e", "x"}, "", "querlo-links: nothing to open\n", 1},
      {{"--category", "Web", "--engine", "Lister", "--", "!m", "x"}, "map?c=x&q=\n", "", 0},
      {{"--category", "Web", "--engine", "Lister", "--", "!nokey", "x"},
       "list?k=!nokey+x&n=\n",
       "",
       0},
      {{"--category", "Web", "--engine", "Lister", "--", "x!f"}, "list?k=x!f&n=\n", "", 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"url", kKeywords};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Cli(args);
    EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
  }
}

TEST(QuerloLinksKeywords, UrlWithoutAKnownKeywordNeedsTheCategory) {
  const std::string missing = kFixtures + "/no-such-file.txt";
  // Without a category pick, a known keyword is the only way to an engine, so an unknown or absent
  // one makes the call a usage error. If the file needed to look the keyword up is missing, that
  // is reported instead, with status 1. The word "usage" as expected error is a mark: the loop
  // then looks for the usage text inside standard error and does not compare the whole.
  const struct {
    std::vector<std::string> args;
    std::string out, err;
    int status;
  } cases[] = {
      {{"url", kKeywords, "x"}, "", "usage", 2},
      {{"url", kKeywords, "!nokey", "x"}, "", "usage", 2},
      {{"url", kKeywords, "--engine", "Finder", "--", "!nokey"}, "", "usage", 2},
      {{"url", missing, "!f", "x"}, "", "Error!: Database Link File does not exist\n", 1},
      // The file is then read again by the picks, which report it; once is enough.
      {{"url", missing, "--category-at", "0", "--", "!f"},
       std::string(kHomePageAddress) + "\n",
       "Error!: Database Link File does not exist\n",
       0},
      {{"keywords", missing}, "", "Error!: Database Link File does not exist\n", 1},
      {{"keywords", kKeywords, "extra"}, "", "usage", 2},
      {{"keywords", kKeywords, "--category", "Web"}, "", "usage", 2},
  };
  for (const auto& c : cases) {
    const Outcome run = Cli(c.args);
    EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args);
    if (c.err == "usage")
      EXPECT_NE(run.err.find("usage: querlo-links"), std::string::npos) << run.err;
    else
      EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
  }
}

TEST(QuerloLinksKeywords, ListsEachKeywordsOwner) {
  const Outcome plain = Cli({"keywords", kKeywords});
  // Owners are listed in the order of their lines, as keyword, category and engine name with tabs
  // between, and the key is spelled as in the file. Orphan has an empty category, hence two tabs
  // in a row, and Atlas is left out because its key is owned above.
  EXPECT_EQ(plain.out, "f\tWeb\tFinder !f\nM\tMaps\tMap !M\ne\tMaps\tEmpty !e\no\t\tOrphan !o\n");
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(Cli({"keywords", kKeywords, "--json"}).out,
            R"({"keywords":[{"category":"Web","keyword":"f","line":2,"name":"Finder !f"},)"
            R"({"category":"Maps","keyword":"M","line":6,"name":"Map !M"},)"
            R"({"category":"Maps","keyword":"e","line":8,"name":"Empty !e"},)"
            R"({"category":null,"keyword":"o","line":10,"name":"Orphan !o"}]})"
            "\n");
  const Outcome none = Cli({"keywords", kEleven, "--json"});
  EXPECT_EQ(none.out, "{\"keywords\":[]}\n");
  EXPECT_EQ(none.status, 0);
  // Nothing of the file reaches the terminal as a control character.
  TempLinkFile odd("Tab\there\r\nA\tB !k\x1b|||https://a.example/?q=|1|\r\n");
  EXPECT_EQ(Cli({"keywords", odd.path()}).out, "k\\x1b\tTab\\there\tA\\tB !k\\x1b\n");
}

TEST(QuerloLinksKeywords, JsonDocuments) {
  // Found by keyword, the engine is given with its line in the file and the category with its
  // name, without the indexes that picks give. `engines` shows the key each line writes and not
  // who owns it: Atlas has "m" although the key belongs to Map.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"url", kKeywords, "--json", "Berlin,", "10", "!m"},
       R"({"address":"map?c=Berlin&q=10","category":{"name":"Maps"},)"
       R"("engine":{"description":"City, street","line":6,"name":"Map !M",)"
       R"("template":"map?c=|1|&q=|2|"},"keyword":"M"})"},
      {{"url", kKeywords, "--json", "!O", "x"},
       R"({"address":"orphan?q=x","category":null,"engine":{"description":"After a blank line",)"
       R"("line":10,"name":"Orphan !o","template":"orphan?q=|1|"},"keyword":"o"})"},
      {{"engines", kKeywords, "--category", "Maps", "--json"},
       R"({"category":{"index":2,"name":"Maps"},"engines":[{"description":"City, street",)"
       R"("index":1,"keyword":"M","name":"Map !M","template":"map?c=|1|&q=|2|"},)"
       R"({"description":"Its keyword is taken","index":2,"keyword":"m","name":"Atlas !m",)"
       R"("template":"atlas?q=|1|"},{"description":"No template","index":3,"keyword":"e",)"
       R"("name":"Empty !e","template":""}],"header_line":5})"},
  };
  for (const auto& c : cases) {
    const Outcome run = Cli(c.args);
    EXPECT_EQ(run.out, c.out + "\n") << c.args[0];
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
}

// `urls`: every engine of one category, in the order the bar opens them. A known `!key` word
// names the category; otherwise the picks do.
TEST(QuerloLinksUrls, PrintsTheAddressesOfTheWholeCategory) {
  const std::string missing = kFixtures + "/no-such-file.txt";
  // The same terms are cut anew for each template: Map has two places and takes "Berlin" and "10",
  // Atlas has one and takes "Berlin, 10" with the comma encoded.
  const std::string maps = "map?c=Berlin&q=10\natlas?q=Berlin%2C+10\n";
  // The keyword selects a category here, not an engine, and outranks --category: "!M" at the end
  // opens Maps although Web is picked. Orphan's key is known but leads to no category, which ends
  // with 1 and not as wrong usage. Unlike in `url`, a declined question is followed by "nothing to
  // open". An engine pick and --open are refused.
  const struct {
    std::vector<std::string> args;
    std::string out, err;
    int status;
  } cases[] = {
      {{kKeywords, "--category", "Web", "--", "red", "wine"},
       "find?q=red+wine\nlist?k=red+wine&n=\n",
       "",
       0},
      {{kKeywords, "--category-at", "2", "Berlin,", "10"}, maps, "", 0},
      {{kKeywords, "!m", "Berlin,", "10"}, maps, "", 0},  // the empty template opens nothing
      {{kKeywords, "--category", "Web", "--", "Berlin,", "10", "!M"}, maps, "", 0},
      {{kKeywords, "--category", "Web", "--", "!zz"}, "find?q=!zz\nlist?k=!zz&n=\n", "", 0},
      {{kKeywords, "--json", "--category", "Web", "x"},
       R"(["find?q=x","list?k=x&n="])"
       "\n",
       "",
       0},
      {{kKeywords, "--category", "Web"}, "find?q=\nlist?k=&n=\n", kQuestion, 0},  // asked once
      {{kKeywords, "--no", "--category", "Web"},
       "",
       std::string(kQuestion) + "querlo-links: nothing to open\n",
       1},
      {{kKeywords, "!o", "x"}, "", "querlo-links: No category lists Orphan\n", 1},
      {{kKeywords, "--category-at", "0", "x"},
       "",
       "querlo-links: Querlo Home Page is no category; it has no engines\n",
       1},
      {{kKeywords, "--category", "Nowhere", "x"},
       "",
       "querlo-links: no category named 'Nowhere'\n",
       1},
      {{missing, "!f", "x"}, "", "Error!: Database Link File does not exist\n", 1},
      {{kKeywords, "x"}, "", "usage", 2},
      {{kKeywords, "--engine", "Finder", "x"}, "", "usage", 2},
      {{kKeywords, "--open", "!f", "x"}, "", "usage", 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"urls"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Cli(args);
    EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args);
    if (c.err == "usage")
      EXPECT_NE(run.err.find("usage: querlo-links"), std::string::npos) << run.err;
    else
      EXPECT_EQ(run.err, c.err) << testing::PrintToString(c.args);
    EXPECT_EQ(run.status, c.status);
  }
}

}  // namespace
}  // namespace querlo::cli

namespace querlo::cli {
namespace {

// Texts beyond ASCII pass whole, whatever the system's code pages: a UTF-8 file's Greek and
// CJK items printed to a file as the same bytes, a path under a Cyrillic folder, Greek, CJK
// and Cyrillic arguments.
TEST(QuerloLinksBinary, TextsBeyondAsciiPassWhole) {
  const std::string dir = ::testing::TempDir() + "querlo-Папка-" + std::to_string(::getpid()) + "/";
  ::mkdir(dir.c_str(), 0755);
  const std::string links = dir + "Ссылки.txt", other = dir + "Заметки.txt";
  std::ofstream(links, std::ios::binary)
      << "Ελληνικά\r\nΒικιπαίδεια|||https://el.example/?q=|1|---Εγκυκλοπαίδεια\r\n\r\n"
         "中文\r\n百科|||https://zh.example/?q=|1|&r=|2|---百科全书\r\n";
  std::ofstream(other, std::ios::binary) << "Όχι αρχείο συνδέσμων\r\n";
  // The address is printed with its Greek, CJK and Cyrillic letters as they are, not as %XX. "東京,"
  // and "Москва" arrive as two arguments; the comma cuts them, so they fill |1| and |2|. The last
  // case puts a Cyrillic path into an error message, so standard error is covered as well.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"categories", links}, 0, "Querlo Home Page\nΕλληνικά\n中文\n", ""},
      {{"engines", links, "--category", "中文"}, 0, "百科\t百科全书\n", ""},
      {{"url", links, "--category", "Ελληνικά", "--engine", "Βικιπαίδεια", "--", "Αθήνα"},
       0,
       "https://el.example/?q=Αθήνα\n",
       ""},
      {{"url", links, "--category-at", "2", "--engine-at", "1", "--", "東京,", "Москва"},
       0,
       "https://zh.example/?q=東京&r=Москва\n",
       ""},
      {{"categories", links, "--json"},
       0,
       R"({"categories":[{"index":0,"name":"Querlo Home Page"},{"index":1,"name":"Ελληνικά"},)"
       R"({"index":2,"name":"中文"}]})"
       "\n",
       ""},
      {{"categories", other},
       1,
       "Querlo Home Page\n",
       "Querlo: " + other + " does not appear to be a Querlo link file\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = Binary(c.args);  // standard output goes to a file
    EXPECT_EQ(run.out, c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
  }
  std::remove(links.c_str());
  std::remove(other.c_str());
  ::rmdir(dir.c_str());
}

// The suggestion source asked as the bar asks it, through libcurl on Linux and WinHTTP on
// Windows: the same limits, messages and exit statuses, and the terms sent as UTF-8.
TEST(QuerloLinksBinary, AsksTheSuggestionSource) {
  const fakes::SuggestServer server(4);  // /slow answers after 4 s, past the 2 s limit
  const TempLinkFile links("Web\r\nLocal !l|||https://local.example/?q=|1|---\r\n");
  const struct {
    std::string route, terms;
    int status;
    std::string out, err;
  } cases[] = {
      {"good", "Αθήνα", 0, "Αθήναich\nΑθήναichsee\n", ""},
      {"slow", "x", 1, "", "did not answer within 2 seconds"},
      {"huge", "x", 1, "", "larger than 64 KiB"},
      {"error", "x", 1, "", "HTTP status 500"},
  };
  for (const auto& c : cases) {
    // The table leads from the beginning of an engine's template to the address of its suggestion
    // source, so a new table per case sends the same engine to another route of the server.
    const TempLinkFile table("https://local.example/|||" + server.Address(c.route) + "\r\n");
    const Outcome run =
        Binary({"suggest", links.path(), "--suggest-file", table.path(), "--", "!l", c.terms});
    EXPECT_EQ(run.status, c.status) << c.route << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.route;
    if (c.err.empty())
      EXPECT_EQ(run.err, "") << c.route;
    else
      EXPECT_NE(run.err.find(c.err), std::string::npos) << c.route << ": " << run.err;
  }
  // Five Greek letters of two UTF-8 bytes each make ten %XX groups. The `!l` word is gone from the
  // request, which is that of the first case.
  EXPECT_EQ(server.Requests().at(0), "GET /good?q=%CE%91%CE%B8%CE%AE%CE%BD%CE%B1 HTTP/1.1");
}

}  // namespace
}  // namespace querlo::cli

namespace querlo::cli {
namespace {

// Each entry takes another way through the import: GitHub is added under a new category, Kagi's
// address is not a full web address, Bad|||Name holds the separator of link files, Home has no
// {{{s}}} for the terms, and Wiki falls into the existing category Web with a key that is already
// owned.
constexpr const char* kShortcuts =
    R"([{"s":"GitHub","d":"github.com","t":"gh","u":"https://github.com/search?q={{{s}}}","c":"Tech"},)"
    R"({"s":"Kagi","d":"kagi.com","t":"k","ts":["kg"],"u":"/search?q={{{s}}}","c":"Tech"},)"
    R"({"s":"Bad|||Name","d":"x.com","t":"x","u":"https://x.com/?q={{{s}}}","c":"Tech"},)"
    R"({"s":"Home","d":"home.com","t":"h","u":"https://home.com/","c":"Tech"},)"
    R"({"s":"Wiki","d":"wiki.org","t":"w","u":"https://wiki.org/?s={{{s}}}","c":"Web"}])";

TEST(QuerloLinksImport, AddsAShortcutsListOnceAndSaysWhat) {
  const std::string user = "Web\r\nFinder !w|||https://find/?q=|1|---Finder\r\n";
  const TempLinkFile links(user);
  const TempLinkFile source(kShortcuts);
  const Outcome first = Cli({"import", links.path(), source.path()});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out,
            "Added 2 engines: 1 under \"Web\", 1 under the new category \"Tech\".\n"
            "Wiki, GitHub !gh.\n"
            "Skipped 3: 1 with no place for the search terms, 1 whose address is not a web "
            "address, 1 holding \"|||\", \"---\" or a line break.\n"
            "1 keyword was left off: another engine has it.\n");
  // {{{s}}} has become |1| and the domain the description. Wiki goes straight under the header of
  // Web without its key w, which Finder owns; Tech is appended after a blank line.
  const std::string added =
      "Web\r\nWiki|||https://wiki.org/?s=|1|---wiki.org\r\nFinder "
      "!w|||https://find/?q=|1|---Finder\r\n"
      "\r\nTech\r\nGitHub !gh|||https://github.com/search?q=|1|---github.com\r\n";
  EXPECT_EQ(Slurp(links.path()), added);
  EXPECT_EQ(Slurp(links.path() + ".bak"), user);

  // The second run finds GitHub and Wiki there already and counts them as skipped. Adding nothing
  // is no failure, and Wiki's owned key is not counted again.
  const Outcome again = Cli({"import", links.path(), source.path(), "--from", "bangs", "--json"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out,
            R"({"categories":[],"engines":0,"keywords_left_off":{"invalid":0,"owned":0},)"
            R"("skipped":{"already_there":2,"marker_text":1,"no_placeholder":1,)"
            R"("not_web_address":1,"other_parameter":0,"too_long":0,"unreadable":0}})"
            "\n");
  EXPECT_EQ(Slurp(links.path()), added);
  std::remove((links.path() + ".bak").c_str());
}

TEST(QuerloLinksImport, RefusesWithTheReasonAndWritesNothing) {
  const std::string user = "Web\r\nFinder|||https://find/?q=|1|---Finder\r\n";
  const TempLinkFile links(user);
  const TempLinkFile notes("just some notes\n");
  const TempLinkFile object(R"({"s":"GitHub"})");
  // Without --from the kind is told from the content; the notes match none, so the message asks
  // for the option. With it the content still has to fit: the object has a key of a shortcut
  // entry, but it is not a list.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"import", links.path(), notes.path()},
       "querlo-links: " + notes.path() +
           ": not a shortcuts list, a browser's Web Data or an OpenSearch description; give "
           "--from\n"},
      {{"import", links.path(), object.path(), "--from", "bangs"},
       "querlo-links: Nothing was imported. The file is not a list of search shortcuts.\n"},
      {{"import", links.path(), notes.path(), "--from", "chrome"},
       OnWindows() ? "querlo-links: Nothing was imported. This system has no SQLite to read the "
                     "browser's engines with.\n"
                   : "querlo-links: Nothing was imported. The file is not a database that can be "
                     "read.\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = Cli(c.args);
    EXPECT_EQ(run.status, 1) << testing::PrintToString(c.args);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(Slurp(links.path()), user);
  // These are wrong calls rather than unusable sources: no source file, a kind that --from does
  // not know, and a word too many.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"import", links.path()},
        std::vector<std::string>{"import", links.path(), notes.path(), "--from", "firefox"},
        std::vector<std::string>{"import", links.path(), notes.path(), "extra"}}) {
    const Outcome run = Cli(args);
    EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
    EXPECT_NE(run.err.find("usage: querlo-links"), std::string::npos);
  }
}

}  // namespace
}  // namespace querlo::cli
