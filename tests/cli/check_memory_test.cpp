// The memory `querlo-links check` holds, counted by this program's own allocator (see
// heap_peak.h) rather than timed: the same figure on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "heap_peak.h"

namespace querlo::cli {
namespace {

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  repeated.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// A list of the shape of a real one: every engine line with a keyword of its own.
std::string KeywordList(int engines) {
  std::string text;
  for (int i = 0; i < engines; ++i) {
    if (i % 1000 == 0) text += "Category " + std::to_string(i / 1000) + "\r\n";
    const std::string n = std::to_string(i);
    text += "Engine " + n + " !kw" + n + "|||https://127.0.0.1/search?q=|1|&src=kw" + n +
            "---engine" + n + ".example\r\n";
  }
  return text;
}

// The file is read with room for an eighth more (1.13 times its size); the rest is the check's
// and its output's.
TEST(QuerloLinksCheck, HoldsAFewTimesTheFileWhateverItsLinesAndFindings) {
  const struct Case {
    const char* name;
    std::string bytes;
    bool json;
    int status;  // 1: something found
  } cases[] = {
      {"empty lines, bare CRs", std::string(1 << 18, '\r'), false, 1},
      // Each line a duplicate category with no engine below it: two findings a line.
      {"one-letter categories", Repeat("a\r", 1 << 16), false, 1},
      {"one-letter categories, --json", Repeat("a\r", 1 << 14), true, 1},
      // Its keyword table is the check's own; a copy of every owner's texts took 7 times the file.
      {"a keyword on every engine line", KeywordList(5000), false, 0},
  };
  const std::string path = ::testing::TempDir() + "querlo-check-" + std::to_string(::getpid());
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary) << c.bytes;
    // Output that keeps nothing: what a terminal holds is not the program's memory.
    struct Discard : std::streambuf {
      int overflow(int ch) override { return ch; }
      std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    } discard;
    std::ostream out(&discard);
    std::ostringstream err;
    std::istringstream in;
    std::vector<std::string> args = {"check", path};
    if (c.json) args.push_back("--json");
    int status = 0;
    const double peak =
        heap::PeakRatio(c.bytes.size(), [&] { status = RunCli(args, out, err, in, false); });
    EXPECT_EQ(status, c.status) << c.name << ": " << err.str();
    EXPECT_LE(peak, 3.0) << c.name;
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace querlo::cli
