// Times each reading of a 32,767-line link file beside a baseline that only splits the same
// bytes into lines as many times as the reading reads the file, and prints the ratios: to
// splitting alone, and to splitting bytes that were read afresh each time, as the readings do.
// The fastest of the repetitions counts, in CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "fakes.h"
#include "link_bar.h"
#include "links/link_lines.h"
#include "links/link_reader.h"
#include "links/url_builder.h"

namespace {

using namespace querlo;

constexpr int kLines = 32767;
constexpr int kEnginesPerCategory = 30;

struct BigFile {
  std::string bytes;
  std::string last_category;
  int last_header = 0;
};

// Blocks of a category line, 30 engine lines and a blank line; the last block has no blank
// line, so the file's last line is the last engine of the last category.
BigFile MakeBigFile() {
  BigFile file;
  int line = 0;
  for (int category = 1; line < kLines; ++category) {
    file.last_category = "Category " + std::to_string(category);
    file.last_header = ++line;
    file.bytes += file.last_category + "\r\n";
    for (int engine = 1; engine <= kEnginesPerCategory && line < kLines; ++engine, ++line) {
      const std::string id = std::to_string(category) + "." + std::to_string(engine);
      file.bytes += "Engine " + id + "|||https://search.example.com/find?in=" + id +
                    "&q=|1|&lang=|2|---Searches the engine " + id + " index\r\n";
    }
    if (line < kLines) {
      file.bytes += "\r\n";
      ++line;
    }
  }
  return file;
}

const BigFile& Big() {
  static const BigFile file = MakeBigFile();
  return file;
}

// The bar's fakes around the big file.
struct Bar : testing_bar::Bar {
  Bar() : testing_bar::Bar(Big().bytes) {}
};

std::size_t CountLines(std::string_view bytes) {
  links::LineSplitter lines(bytes);
  std::string_view line;
  std::size_t count = 0;
  while (lines.Next(line)) ++count;
  return count;
}

// The baseline: the bytes split into lines, as many times as the reading reads the file.
void Split(benchmark::State& state) {
  const std::string& bytes = Big().bytes;
  for (auto _ : state) {
    for (int read = 0; read < state.range(0); ++read) benchmark::DoNotOptimize(CountLines(bytes));
  }
}
BENCHMARK(Split)->Arg(1)->Arg(2);

// The same, each time read afresh through the file system as the readings do.
void ReadSplit(benchmark::State& state) {
  Bar bar;
  for (auto _ : state) {
    for (int read = 0; read < state.range(0); ++read) {
      std::string bytes;
      bar.files.ReadAll(testing_bar::kPath, bytes);
      benchmark::DoNotOptimize(CountLines(bytes));
    }
  }
}
BENCHMARK(ReadSplit)->Arg(1)->Arg(2);

void ListCategories(benchmark::State& state) {
  Bar bar;
  for (auto _ : state) {
    LoadCategories(bar.host);
    benchmark::DoNotOptimize(bar.list.items.data());
  }
  if (bar.list.Count() != 1 + 1024) state.SkipWithError("wrong category count");
}
BENCHMARK(ListCategories);

void ListLastEngines(benchmark::State& state) {
  Bar bar;
  for (auto _ : state) {
    bar.list.items = {"Querlo Home Page", Big().last_category};
    bar.list.selected = 1;
    LoadEngines(bar.host);
    benchmark::DoNotOptimize(bar.members.descriptions.data());
  }
  if (bar.list.Count() != 1 + kEnginesPerCategory || bar.members.Description(30).empty())
    state.SkipWithError("wrong engine list");
}
BENCHMARK(ListLastEngines);

void BuildLastUrl(benchmark::State& state) {
  Bar bar;
  bar.members.category_line = Big().last_header;
  bar.list.items.assign(1 + kEnginesPerCategory, "engine");
  bar.list.selected = kEnginesPerCategory;
  bar.terms.text = "red wine, fr";
  std::string url;
  for (auto _ : state) {
    url = BuildUrl(bar.host, bar.terms);
    benchmark::DoNotOptimize(url.data());
  }
  if (url != "https://search.example.com/find?in=1024.30&q=red+wine&lang=fr")
    state.SkipWithError(("wrong address: " + url).c_str());
}
BENCHMARK(BuildLastUrl);

// Keeps the fastest repetition of each benchmark.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> best;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.str();
      // CPU time: on a shared machine the time spent descheduled is not the reading's.
      const double time = run.GetAdjustedCPUTime();
      best[name] = best.count(name) ? std::min(best[name], time) : time;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const auto& best = collector.best;
  const struct {
    const char* reading;
    int reads;
  } readings[] = {{"ListCategories", 1}, {"ListLastEngines", 2}, {"BuildLastUrl", 1}};
  std::printf("\n%-16s %6s %18s %24s\n", "reading", "reads", "ratio to splitting",
              "ratio to reading+splitting");
  for (const auto& reading : readings) {
    const std::string split = "Split/" + std::to_string(reading.reads);
    const std::string read_split = "ReadSplit/" + std::to_string(reading.reads);
    if (!best.count(reading.reading) || !best.count(split) || !best.count(read_split)) continue;
    const double time = best.at(reading.reading);
    std::printf("%-16s %6d %18.2f %24.2f\n", reading.reading, reading.reads, time / best.at(split),
                time / best.at(read_split));
  }
  benchmark::Shutdown();
  return 0;
}
