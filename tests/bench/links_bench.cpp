// Times each reading of a 32,767-line link file, in ASCII, UTF-8 and Windows-1252, beside a
// baseline that only splits the same bytes into lines as many times as the reading reads the
// file, and prints the ratios: to splitting alone, and to splitting bytes that were read afresh
// each time, as the readings do. The fastest of the repetitions counts, in CPU time.
//
// Hostile files are timed beside their own baselines, the linter beside reading and splitting
// its file, and the peak memory of one reading (and of querlo-links listing categories) is
// measured through the global allocator (tests/support/heap_peak.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_readers.h"
#include "best_times.h"
#include "links/legacy_code_page_iconv.h"
#include "links/link_check.h"
#include "links/link_lines.h"
#include "links/link_reader.h"
#include "links/url_builder.h"

namespace {

using namespace querlo;
using namespace querlo::bench;

Encoding EncodingOf(const benchmark::State& state, int arg) {
  return kEncodings[state.range(arg)];
}

std::size_t CountLines(std::string_view bytes) {
  links::LineSplitter lines(bytes);
  std::string_view line;
  std::size_t count = 0;
  while (lines.Next(line)) ++count;
  return count;
}

// The baseline: the bytes split into lines, as many times as the reading reads the file.
void Split(benchmark::State& state) {
  const std::string& bytes = Big(EncodingOf(state, 1)).bytes;
  for (auto _ : state) {
    for (int read = 0; read < state.range(0); ++read) benchmark::DoNotOptimize(CountLines(bytes));
  }
}
BENCHMARK(Split)->ArgsProduct({{1, 2}, {0, 1, 2}});

// The same, each time read afresh through the file system as the readings do.
void ReadSplitOf(benchmark::State& state, const std::string& file, int reads) {
  LeanBar bar(file);
  for (auto _ : state) {
    for (int read = 0; read < reads; ++read) {
      std::string bytes;
      bar.files.ReadAll(kBenchPath, bytes);
      benchmark::DoNotOptimize(CountLines(bytes));
    }
  }
}
void ReadSplit(benchmark::State& state) {
  ReadSplitOf(state, Big(EncodingOf(state, 1)).bytes, static_cast<int>(state.range(0)));
}
BENCHMARK(ReadSplit)->ArgsProduct({{1, 2}, {0, 1, 2}});

// The second argument, how the file stands at each reading (Since): 1 where an edit gave it a
// new write time, so that its encoding is looked for again; 2, for the 1252 file only, where it
// is read for the first time, so that what it grows to is not known either.
Since SinceOf(const benchmark::State& state) {
  return static_cast<Since>(state.range(1));
}

void ListCategories(benchmark::State& state) {
  FullBar bar(EncodingOf(state, 0), SinceOf(state));
  for (auto _ : state) {
    bar.Touch();
    LoadCategories(bar.reader);
    benchmark::DoNotOptimize(bar.list.items.data());
  }
  if (bar.list.Count() != 1 + kCategories) state.SkipWithError("wrong category count");
}
BENCHMARK(ListCategories)->ArgsProduct({{0, 1, 2}, {0, 1}})->Args({2, 2});

void ListLastEngines(benchmark::State& state) {
  FullBar bar(EncodingOf(state, 0), SinceOf(state));
  for (auto _ : state) {
    bar.Touch();
    bar.list.items = {"Querlo Home Page", Big(EncodingOf(state, 0)).last_category};
    bar.list.selected = 1;
    LoadEngines(bar.reader);
    benchmark::DoNotOptimize(bar.members.descriptions.size());
  }
  if (bar.list.Count() != 1 + kEnginesPerCategory || bar.members.Description(30).empty())
    state.SkipWithError("wrong engine list");
}
BENCHMARK(ListLastEngines)->ArgsProduct({{0, 1, 2}, {0, 1}})->Args({2, 2});

void BuildLastUrl(benchmark::State& state) {
  FullBar bar(EncodingOf(state, 0), SinceOf(state));
  bar.members.category_line = Big(EncodingOf(state, 0)).last_header;
  bar.list.items.assign(1 + kEnginesPerCategory, "engine");
  bar.list.selected = kEnginesPerCategory;
  bar.terms.text = "red wine, fr";
  std::string url;
  for (auto _ : state) {
    bar.Touch();
    url = BuildUrl(bar.reader, bar.terms);
    benchmark::DoNotOptimize(url.data());
  }
  if (url != "https://search.example.com/find?in=1024.30&q=red+wine&lang=fr")
    state.SkipWithError(("wrong address: " + url).c_str());
}
BENCHMARK(BuildLastUrl)->ArgsProduct({{0, 1, 2}, {0, 1}})->Args({2, 2});

// Each reading of a hostile file beside reading and splitting that file as often.
void ReadSplitRun(benchmark::State& state) {
  ReadSplitOf(state, RunFile(), static_cast<int>(state.range(0)));
}
BENCHMARK(ReadSplitRun)->Arg(1)->Arg(2);

void OpenRunCategory(benchmark::State& state) {
  LeanBar bar(RunFile());
  for (auto _ : state) bar.OpenRunCategory();
  if (bar.list.Count() != 2 || bar.members.category_line != 2)
    state.SkipWithError("wrong engine list");
}
BENCHMARK(OpenRunCategory);

// The search that Windows builds use for a text of more than 32 bytes inside another, where the
// C library has no memmem. No category is looked for with it: a long one is compared by lines.
void RunSearchByBorders(benchmark::State& state) {
  const std::string category(kRun, 'a');
  for (auto _ : state) {
    const auto borders = links::detail::Borders(category);
    benchmark::DoNotOptimize(links::detail::FindByBorders(RunFile(), 0, category, borders));
  }
}
BENCHMARK(RunSearchByBorders);

void ReadSplitShortLines(benchmark::State& state) {
  ReadSplitOf(state, ShortLinesFile(), 1);
}
BENCHMARK(ReadSplitShortLines);

void ListShortLines(benchmark::State& state) {
  LeanBar bar(ShortLinesFile());
  for (auto _ : state) LoadCategories(bar.host);
  if (bar.list.Count() != 1 + 5000000) state.SkipWithError("wrong category count");
}
BENCHMARK(ListShortLines);

// The linter on many categories, each a text in its table and a finding, and the lookup of the
// last of them by its line, beside reading and splitting the file.
void ReadSplitManyCategories(benchmark::State& state) {
  ReadSplitOf(state, ManyCategoriesFile(), 1);
}
BENCHMARK(ReadSplitManyCategories);

void CheckManyCategories(benchmark::State& state) {
  std::size_t found = 0;
  for (auto _ : state) found = links::CheckLinkText(ManyCategoriesFile()).size();
  if (found != 1 + 40000) state.SkipWithError("wrong findings");  // the engine is an orphan
}
BENCHMARK(CheckManyCategories);

void FindLastOfManyCategories(benchmark::State& state) {
  std::optional<links::HeaderLine> header;
  for (auto _ : state) {
    header = links::FindHeaderLine(ManyCategoriesFile(), "Category 40000");
    benchmark::DoNotOptimize(header);
  }
  if (!header || header->number != 1 + 40000) state.SkipWithError("wrong line");
}
BENCHMARK(FindLastOfManyCategories);

void CheckLargestFile(benchmark::State& state) {
  std::size_t found = 1;
  for (auto _ : state) found = links::CheckLinkText(LargestCheckedFile()).size();
  if (found != 0) state.SkipWithError("wrong findings");
}
BENCHMARK(CheckLargestFile)->Iterations(1)->Repetitions(2)->Unit(benchmark::kSecond);

void ReportReadings(const std::map<std::string, double>& best) {
  const struct {
    const char* reading;
    int reads;
  } readings[] = {{"ListCategories", 1}, {"ListLastEngines", 2}, {"BuildLastUrl", 1}};
  std::printf("\n%-16s %-6s %-9s %6s %18s %24s\n", "reading", "file", "since", "reads",
              "ratio to splitting", "ratio to reading+splitting");
  const char* const since[] = {"unchanged", "changed", "first"};
  for (int changed = 0; changed < 3; ++changed) {
    for (int e = 0; e < 3; ++e) {
      for (const auto& reading : readings) {
        const std::string args = std::to_string(reading.reads) + "/" + std::to_string(e);
        const std::string name =
            std::string(reading.reading) + "/" + std::to_string(e) + "/" + std::to_string(changed);
        const std::string split = "Split/" + args, read_split = "ReadSplit/" + args;
        if (!best.count(name) || !best.count(split) || !best.count(read_split)) continue;
        const double time = best.at(name);
        std::printf("%-16s %-6s %-9s %6d %18.2f %24.2f\n", reading.reading,
                    EncodingName(kEncodings[e]), since[changed], reading.reads,
                    time / best.at(split), time / best.at(read_split));
      }
    }
  }
}

void ReportHostile(const std::map<std::string, double>& best) {
  const struct {
    const char* reading;
    const char* baseline;
  } hostile[] = {{"OpenRunCategory", "ReadSplitRun/2"},
                 {"RunSearchByBorders", "ReadSplitRun/1"},
                 {"ListShortLines", "ReadSplitShortLines"},
                 {"CheckManyCategories", "ReadSplitManyCategories"},
                 {"FindLastOfManyCategories", "ReadSplitManyCategories"}};
  std::printf("\n%-24s %26s\n", "hostile reading", "ratio to reading+splitting");
  for (const auto& h : hostile) {
    if (!best.count(h.reading) || !best.count(h.baseline)) continue;
    std::printf("%-24s %26.2f\n", h.reading, best.at(h.reading) / best.at(h.baseline));
  }
  const auto largest = best.find("CheckLargestFile/iterations:1/repeats:2");
  if (largest != best.end()) std::printf("%-24s %24.2f s\n", "check of 64 MiB", largest->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  querlo::bench::BestTimes collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  ReportReadings(collector.best);
  ReportHostile(collector.best);
  ReportMemory();
  benchmark::Shutdown();
  return 0;
}
