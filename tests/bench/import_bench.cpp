// Google Benchmark of `querlo-links import` on a list of 10,000 search shortcuts: the whole
// command in-process (the list read, the rules, the link file read again and written once),
// printed as a ratio to parsing the same list into a JSON tree alone, and as its time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "best_times.h"
#include "cli/cli_commands.h"

namespace {

constexpr int kShortcuts = 10000;

std::string ShortcutList() {
  std::string json = "[";
  for (int i = 0; i < kShortcuts; ++i) {
    const std::string n = std::to_string(i);
    // The comma goes before every entry but the first, as JSON allows none after the last. The
    // category number is i % 40, so 40 categories get 250 shortcuts each; shortcut 41 has the
    // keyword s41 and falls into Category 1.
    json += (i == 0 ? "" : ",");
    json += R"({"s":"Site )" + n + R"(","d":"site)" + n + R"(.example","t":"s)" + n +
            R"(","u":"https://site)" + n + R"(.example/search?q={{{s}}}","c":"Category )" +
            std::to_string(i % 40) + R"(","sc":"Sub","r":3})";
  }
  return json + "]";
}

const std::string& List() {
  // Both benchmarks use these same bytes, which is what makes their ratio meaningful.
  static const std::string list = ShortcutList();
  return list;
}

std::string TempPath(const char* name) {
  return "/tmp/querlo-import-bench-" + std::to_string(::getpid()) + "-" + name;
}

void Write(const std::string& path, const std::string& bytes) {
  // Truncating replaces what an earlier round left, and the temporary stream closes here, before
  // the command reads the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void ParseTree(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(List()));
}
BENCHMARK(ParseTree)->Unit(benchmark::kMillisecond);

void ImportCommand(benchmark::State& state) {
  const std::string source = TempPath("bangs.json"), links = TempPath("Main.txt");
  const std::string user = "Web\r\nFinder !f|||https://find.example/?q=|1|---Finder\r\n";
  Write(source, List());
  for (auto _ : state) {
    state.PauseTiming();
    // The import rewrites the link file, so each round starts again from the user's two lines;
    // otherwise later rounds would import into a list that already holds the shortcuts. The clock
    // is stopped meanwhile.
    Write(links, user);
    state.ResumeTiming();
    std::ostringstream out, err;
    std::istringstream in;
    // A failed import ends the loop with the command's own message, and BestTimes ignores runs
    // marked with an error.
    if (querlo::cli::RunCli({"import", links, source}, out, err, in, false) != 0)
      state.SkipWithError(err.str().c_str());
  }
  std::remove(source.c_str());
  std::remove(links.c_str());
  std::remove((links + ".bak").c_str());
}
BENCHMARK(ImportCommand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  querlo::bench::BestTimes collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const auto& best = collector.best;
  // Either result may be absent, through a filter or an error. The keys are the plain function
  // names, so registering a benchmark with arguments would change its key and drop this line. Both
  // must keep the millisecond unit for the ratio to hold.
  if (best.count("ImportCommand") && best.count("ParseTree"))
    std::printf("\nimport of %d shortcuts: %.1f ms, %.2f times parsing the list into a tree\n",
                kShortcuts, best.at("ImportCommand"),
                best.at("ImportCommand") / best.at("ParseTree"));
  benchmark::Shutdown();
  return 0;
}
