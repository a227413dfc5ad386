/*
 * Runs the suggest and check-suggest commands against a test server and checks exit status, output
 * and error text. Binary starts the built program through the shell, while InProcess calls RunCli
 * on string streams; both return an Outcome, so the tests read alike. The fixture writes a links
 * file and a suggest file, and the second ties the engine Local to one route of the server. The
 * requests the server recorded then show what was sent, or that nothing was.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "shell_text.h"
#include "suggest_server.h"

namespace querlo::cli {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

using testing_shell::Quote;
using testing_shell::Slurp;

// Each test writes its files under a name of its own: ctest runs them in parallel.
std::string Scratch(const std::string& name) {
  // The process id keeps parallel test processes apart. Within one process the same name gives the
  // same path, so a second Write replaces the first file.
  return ::testing::TempDir() + "querlo-suggest-" + std::to_string(::getpid()) + "-" + name;
}

std::string Write(const std::string& name, const std::string& text) {
  const std::string path = Scratch(name);
  // Binary mode keeps the CRLF endings as written. The stream is a temporary, closed at the end of
  // this statement, so the file is complete before a command opens it.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The built binary, as a script runs it.
Outcome Binary(const std::vector<std::string>& args) {
  std::string command = Quote(QUERLO_LINKS_BIN);
  for (const std::string& arg : args) command += " " + Quote(arg);
  const std::string out = Scratch("out"), err = Scratch("err");
  command += " </dev/null >" + Quote(out) + " 2>" + Quote(err);
  const int raw = std::system(command.c_str());
  // Braces evaluate left to right, and both files are read here before they are removed below. A
  // program ended by a signal has no exit code and gives -1, which no test expects.
  Outcome outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return outcome;
}

Outcome InProcess(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  std::istringstream in;
  const int status = RunCli(args, out, err, in, false);
  return {status, out.str(), err.str()};
}

class QuerloLinksSuggest : public ::testing::Test {
 protected:
  // Every engine of this file is sent to the route its Suggest.txt names.
  std::string Links() {
    return Write("links.txt",
                 "Web\r\n"
                 "Local !l|||https://local.example/?q=|1|---Answers from the test server\r\n"
                 "Silent|||https://silent.example/?q=|1|---No suggestion address\r\n");
  }
  std::string SuggestFile(const std::string& route) {
    // The prefix matches the start of Local's address in the links file. Silent gets no line,
    // which makes it the engine without an address.
    return Write("suggest.txt",
                 "# the test server\r\nhttps://local.example/|||" + server.Address(route) + "\r\n");
  }

  fakes::SuggestServer server;
};

// An empty list is a success with status 0 and no output. A failed fetch gives status 1, no output
// and a message, of which only a part is compared.
TEST_F(QuerloLinksSuggest, EachAnswerOfTheSource) {
  const struct {
    std::string route;
    int status;
    std::string out, err;
  } cases[] = {
      {"good", 0, "zürich\nzürichsee\n", ""},
      {"many", 0, "zür 1\nzür 2\nzür 3\nzür 4\nzür 5\nzür 6\nzür 7\nzür 8\n", ""},
      {"empty", 0, "", ""},
      {"controls", 0, "zür 1\nzür 2\nzür 3\nzür 4\nzür 5\nzür 6\nzür 7\nzür 8\n", ""},
      {"slow", 1, "", "did not answer within 2 seconds"},
      {"huge", 1, "", "larger than 64 KiB"},
      {"garbage", 1, "", "no JSON text"},
      {"error", 1, "", "HTTP status 500"},
  };
  const std::string links = Links();
  for (const auto& c : cases) {
    const Outcome o = Binary({"suggest", links, "--category", "Web", "--engine", "Local !l",
                              "--suggest-file", SuggestFile(c.route), "--", "zür"});
    EXPECT_EQ(o.status, c.status) << c.route << ": " << o.err;
    EXPECT_EQ(o.out, c.out) << c.route;
    if (c.err.empty())
      EXPECT_EQ(o.err, "") << c.route;
    else
      EXPECT_NE(o.err.find(c.err), std::string::npos) << c.route << ": " << o.err;
  }
}

// The keyword comes first as an argument of its own, then in capitals at the end of a single
// argument. Both must leave the terms zür +1/2, although --engine says Silent.
TEST_F(QuerloLinksSuggest, TheKeywordsEngineIsAskedWithTheTermsEncoded) {
  const std::string links = Links(), suggest = SuggestFile("good");
  // The keyword names the engine at the start or at the end, whatever the picks say.
  for (const auto& terms : {std::vector<std::string>{"!l", "zür", "+1/2"}, {"zür +1/2 !L"}}) {
    std::vector<std::string> args = {"suggest",  links,    "--category",     "Web",
                                     "--engine", "Silent", "--suggest-file", suggest,
                                     "--json",   "--"};
    args.insert(args.end(), terms.begin(), terms.end());
    const Outcome o = InProcess(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find(R"("suggestions":["zür +1/2ich","zür +1/2ichsee"])"), std::string::npos)
        << o.out;
  }
  // One identical request per round: ü becomes its UTF-8 bytes %C3%BC, the blank %20, the plus %2B
  // and the slash %2F.
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>(2, "GET /good?q=z%C3%BCr%20%2B1%2F2 HTTP/1.1")));
}

// Having nothing to ask is no error: the status stays 0 and the JSON holds a null request. The
// missing address is reported, blank terms are not.
TEST_F(QuerloLinksSuggest, NoAddressOrNoTermsSendNothing) {
  const std::string links = Links(), suggest = SuggestFile("good");
  const struct {
    std::string engine, terms, err;
  } cases[] = {
      {"Silent", "zür", "querlo-links: Silent has no suggestion address\n"},
      {"Local !l", " ", ""},
  };
  for (const auto& c : cases) {
    const Outcome o = InProcess({"suggest", links, "--category", "Web", "--engine", c.engine,
                                 "--suggest-file", suggest, "--json", "--", c.terms});
    EXPECT_EQ(o.status, 0) << c.engine;
    EXPECT_NE(o.out.find(R"("request":null,"suggestions":[])"), std::string::npos) << o.out;
    EXPECT_EQ(o.err, c.err);
  }
  EXPECT_TRUE(server.Requests().empty());
}

// Status 2 marks wrong arguments, status 1 a file that can't be read. A category alone does not
// pick an engine, but the keyword !l needs neither option.
TEST_F(QuerloLinksSuggest, UsageAndUnreadableFiles) {
  const std::string links = Links();
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"suggest", links, "--", "zür"}, 2, "give --category and --engine"},
      {{"suggest", links, "--category", "Web", "--", "zür"}, 2, "give --category and --engine"},
      {{"suggest", links, "--suggest-file", "a", "--suggest-file", "b", "--", "!l", "x"},
       2,
       "--suggest-file is given twice"},
      {{"suggest", links, "--open", "--", "!l", "x"}, 2, "unknown option '--open'"},
      {{"suggest", links, "--suggest-file", Scratch("missing"), "--", "!l", "x"}, 1, "cannot read"},
      {{"suggest", Scratch("missing"), "--", "!l", "x"}, 1, "does not exist"},
      {{"suggest", Scratch("missing"), "--category", "Web", "--engine", "x", "--", "x"},
       1,
       "does not exist"},
      {{"check-suggest", Scratch("missing")}, 1, "cannot read"},
  };
  for (const auto& c : cases) {
    const Outcome o = InProcess(c.args);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(QuerloLinksSuggest, CheckSuggestReportsLinesWithoutSeparator) {
  const std::string bad =
      Write("bad.txt", "# fine\r\nhttps://a.example/ https://s.example/?q=|1|\r\n");
  const Outcome plain = Binary({"check-suggest", bad});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out.substr(0, 17), "2: no-separator: ");
  const Outcome json = Binary({"check-suggest", bad, "--json"});
  EXPECT_EQ(json.out.substr(0, 36), R"([{"kind":"no-separator","line":2,"me)");
  const Outcome clean = Binary({"check-suggest", SuggestFile("good")});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");
}

}  // namespace
}  // namespace querlo::cli
