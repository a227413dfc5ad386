// Times each reading of a 32,767-line link file beside a baseline that only splits the same
// bytes into lines as many times as the reading reads the file, and prints the ratios: to
// splitting alone, and to splitting bytes that were read afresh each time, as the readings do.
// The fastest of the repetitions counts, in CPU time.
//
// Two hostile files are timed beside their own baselines, and the peak memory of one reading
// of each is measured through the global allocator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "fakes.h"
#include "link_bar.h"
#include "links/link_lines.h"
#include "links/link_reader.h"
#include "links/url_builder.h"

// Every allocation of the program, counted: the bytes held now, and the most held since the
// last reset. Each block carries its size in front of it.
namespace memory {
std::size_t held = 0;
std::size_t peak = 0;
constexpr std::size_t kHeader = alignof(std::max_align_t);
void ResetPeak() {
  peak = held;
}
}  // namespace memory

void* operator new(std::size_t size) {
  auto* block = static_cast<char*>(std::malloc(size + memory::kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  memory::held += size;
  memory::peak = std::max(memory::peak, memory::held);
  return block + memory::kHeader;
}
void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  char* block = static_cast<char*>(pointer) - memory::kHeader;
  memory::held -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}
void operator delete(void* pointer, std::size_t) noexcept {
  operator delete(pointer);
}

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
    benchmark::DoNotOptimize(bar.members.descriptions.size());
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

// The hostile files. A 2 MB run of one letter is the category sought; the line before it
// holds a run one letter shorter, which a search that restarts at each place it fails would
// compare almost whole at every one of its places.
constexpr std::size_t kRun = 2u << 20;
const std::string& RunFile() {
  static const std::string bytes = std::string(kRun - 1, 'a') + "\r\n" + std::string(kRun, 'a') +
                                   "\r\nE|||https://e.example/?q=|1|---e\r\n";
  return bytes;
}
// Five million lines of one byte each: as many categories as lines.
const std::string& ShortLinesFile() {
  static const std::string bytes = [] {
    std::string file = "E|||https://e.example/?q=|1|\r\n";
    for (int line = 0; line < 5000000; ++line) file += "a\r\n";
    return file;
  }();
  return bytes;
}

// A list that counts what it is given instead of keeping it: what a list keeps is its own
// business (in the bar, the Windows list box's), not the reading's. What it held before the
// first Clear stays readable, as LoadEngines reads the picked category from it.
class CountingList : public fakes::FakeList {
 public:
  void Clear() override {
    FakeList::Clear();
    added = 0;
  }
  void Add(const std::string& text) override {
    ++added;
    benchmark::DoNotOptimize(text.data());
  }
  int Count() const override { return static_cast<int>(items.size()) + added; }
  int added = 0;
};

// The reader's fakes around one file, with the counting list.
struct LeanBar {
  fakes::FakeUi ui;
  fakes::FakeFiles files;
  CountingList list;
  fakes::FakeLabel label;
  Globals globals;
  BarMembers members;
  fakes::Latin1CodePage legacy;
  LinkHost host{ui, files, list, label, globals, members, legacy};
  explicit LeanBar(const std::string& bytes) {
    globals.link_file = testing_bar::kPath;
    files.files[testing_bar::kPath] = bytes;
    list.on_click = [this] { globals.suppress_click = false; };
  }
  void OpenRunCategory() {
    list.items = {"Querlo Home Page", std::string(kRun, 'a')};
    list.selected = 1;
    LoadEngines(host);
  }
};

// Each reading of a hostile file beside reading and splitting that file as often.
void ReadSplitRun(benchmark::State& state) {
  LeanBar bar(RunFile());
  for (auto _ : state) {
    for (int read = 0; read < state.range(0); ++read) {
      std::string bytes;
      bar.files.ReadAll(testing_bar::kPath, bytes);
      benchmark::DoNotOptimize(CountLines(bytes));
    }
  }
}
BENCHMARK(ReadSplitRun)->Arg(1)->Arg(2);

void OpenRunCategory(benchmark::State& state) {
  LeanBar bar(RunFile());
  for (auto _ : state) bar.OpenRunCategory();
  if (bar.list.Count() != 2 || bar.members.category_line != 2)
    state.SkipWithError("wrong engine list");
}
BENCHMARK(OpenRunCategory);

// The search that Windows builds use, where the C library has no memmem.
void RunSearchByBorders(benchmark::State& state) {
  const std::string category(kRun, 'a');
  for (auto _ : state) {
    const auto borders = links::detail::Borders(category);
    benchmark::DoNotOptimize(links::detail::FindByBorders(RunFile(), 0, category, borders));
  }
}
BENCHMARK(RunSearchByBorders);

void ReadSplitShortLines(benchmark::State& state) {
  LeanBar bar(ShortLinesFile());
  for (auto _ : state) {
    std::string bytes;
    bar.files.ReadAll(testing_bar::kPath, bytes);
    benchmark::DoNotOptimize(CountLines(bytes));
  }
}
BENCHMARK(ReadSplitShortLines);

void ListShortLines(benchmark::State& state) {
  LeanBar bar(ShortLinesFile());
  for (auto _ : state) LoadCategories(bar.host);
  if (bar.list.Count() != 1 + 5000000) state.SkipWithError("wrong category count");
}
BENCHMARK(ListShortLines);

// The most the allocator held during `reading` beyond what was held before, as a multiple of
// the file's size. The file's own copy in the fakes is there before and does not count.
template <class Reading>
double PeakRatio(const std::string& bytes, Reading reading) {
  LeanBar bar(bytes);
  memory::ResetPeak();
  const std::size_t before = memory::held;
  reading(bar);
  return static_cast<double>(memory::peak - before) / static_cast<double>(bytes.size());
}

void ReportMemory() {
  std::printf("\n%-34s %10s\n", "peak memory of one reading", "x file");
  std::printf("%-34s %10.2f\n", "open the 2 MB run category",
              PeakRatio(RunFile(), [](LeanBar& bar) { bar.OpenRunCategory(); }));
  std::printf("%-34s %10.2f\n", "list 5 million one-byte lines",
              PeakRatio(ShortLinesFile(), [](LeanBar& bar) { LoadCategories(bar.host); }));
  std::printf("%-34s %10.2f\n", "list the 32,767-line file",
              PeakRatio(Big().bytes, [](LeanBar& bar) { LoadCategories(bar.host); }));
}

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
  const struct {
    const char* reading;
    const char* baseline;
  } hostile[] = {{"OpenRunCategory", "ReadSplitRun/2"},
                 {"RunSearchByBorders", "ReadSplitRun/1"},
                 {"ListShortLines", "ReadSplitShortLines"}};
  std::printf("\n%-20s %26s\n", "hostile reading", "ratio to reading+splitting");
  for (const auto& h : hostile) {
    if (!best.count(h.reading) || !best.count(h.baseline)) continue;
    std::printf("%-20s %26.2f\n", h.reading, best.at(h.reading) / best.at(h.baseline));
  }
  ReportMemory();
  benchmark::Shutdown();
  return 0;
}
