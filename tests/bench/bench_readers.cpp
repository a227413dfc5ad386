/*
 * Sets the bar's reader and the querlo-links commands to work on the benchmark's files and prints
 * the peak memory of each reading. FullBar serves repeated readings: Touch adjusts the file's
 * stamp and the remembered encoding before each one. LeanBar serves the memory table, with a list
 * that only counts, so that kept rows do not add to the figures. ReportMemory sends bar readings
 * through ReaderPeak and commands through CliPeak, and both hand the work to heap::PeakRatio as a
 * callback.
 */
#include "bench_readers.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <vector>

#include "cli/cli_commands.h"
#include "heap_peak.h"

namespace querlo::bench {

FullBar::FullBar(Encoding encoding, Since since_reading)
    : testing_bar::Bar(Big(encoding).bytes),
      code_page(IconvCodePage::Open(1252)),
      reader{ui, files, list, label, globals, members, *code_page},
      since(since_reading) {
  files.stamps[kBenchPath] = FileStamp{Big(encoding).bytes.size(), 1, true};
}

void FullBar::Touch() {
  // Both Changed and First move the write time on; First also drops the encoding memo, so that
  // nothing learned from an earlier reading carries over.
  if (since != Since::Unchanged) ++files.stamps[kBenchPath].write_time;
  if (since == Since::First) globals.link_encoding = links::EncodingMemo();
}

void CountingList::Clear() {
  FakeList::Clear();
  // Count adds this tally to the base list's items, so both have to be reset together.
  added = 0;
}

void CountingList::Add(const std::string& text) {
  ++added;
  // The text is not kept, so this use of it stops the compiler from discarding the work of making
  // it.
  benchmark::DoNotOptimize(text.data());
}

LeanBar::LeanBar(const std::string& bytes) {
  globals.link_file = kBenchPath;
  files.files[kBenchPath] = bytes;
  // The handler captures this, so a LeanBar has to stay at the address where it was built.
  list.on_click = [this] { globals.suppress_click = false; };
}

void LeanBar::OpenRunCategory() {
  // The name equals the second long line of RunFile, not the first, which ends in 'b'. Row 1 is
  // the one selected, and LoadEngines takes the category from there.
  list.items = {"Querlo Home Page", std::string(kRun, 'a')};
  list.selected = 1;
  LoadEngines(host);
}

namespace {

// Output that goes nowhere: what querlo-links writes is the terminal's, not its own memory.
class NullBuffer : public std::streambuf {
 protected:
  // Returning the character, or the full count below, reports success; anything less would put the
  // stream into a failed state and end the output early.
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// One reading by the bar's reader, the file's own copy in the fakes made before it.
template <class Reading>
double ReaderPeak(const std::string& bytes, Reading reading) {
  // Built outside the callback, so that filling the fakes is not part of the reading. The bytes
  // are ready too: a file made on first use is finished when the argument is evaluated.
  LeanBar bar(bytes);
  return heap::PeakRatio(bytes.size(), [&] { reading(bar); });
}

// querlo-links running `command` on the file, written to disk first.
double CliPeak(const std::string& bytes, const char* command, bool json = false) {
  const std::string path = "/tmp/querlo-bench-" + std::to_string(::getpid()) + ".txt";
  // The temporary stream is closed at the end of this statement, so the whole file is written
  // before the command opens it. The process id in the name keeps parallel runs apart.
  std::ofstream(path, std::ios::binary) << bytes;
  NullBuffer nothing;
  std::ostream out(&nothing), err(&nothing);
  std::istringstream in;
  std::vector<std::string> args = {command, path};
  if (json) args.push_back("--json");
  const double ratio = heap::PeakRatio(
      bytes.size(), [&] { benchmark::DoNotOptimize(cli::RunCli(args, out, err, in, false)); });
  std::remove(path.c_str());
  return ratio;
}

}  // namespace

void ReportMemory() {
  const char* const format = "%-60s %10.2f\n";
  std::printf("\n%-60s %10s\n", "peak memory of one reading", "x file");
  std::printf(format, "open the 2 MB run category",
              ReaderPeak(RunFile(), [](LeanBar& bar) { bar.OpenRunCategory(); }));
  std::printf(format, "list 5 million one-byte lines",
              ReaderPeak(ShortLinesFile(), [](LeanBar& bar) { LoadCategories(bar.host); }));
  std::printf(
      format, "list the 32,767-line file",
      ReaderPeak(Big(Encoding::Ascii).bytes, [](LeanBar& bar) { LoadCategories(bar.host); }));
  for (const bool json : {false, true}) {
    const std::string command =
        json ? "querlo-links categories --json, " : "querlo-links categories, ";
    std::printf(format, (command + "5 million lines (10 MB)").c_str(),
                CliPeak(ShortCrLinesFile(), "categories", json));
    std::printf(format, (command + "the 2 MB run file").c_str(),
                CliPeak(RunFile(), "categories", json));
  }
  std::printf(format, "querlo-links check, the 64 MiB file",
              CliPeak(LargestCheckedFile(), "check"));
  std::printf(format, "querlo-links check, 50,000 categories sharing no beginnings",
              CliPeak(DistinctCategoriesFile(), "check"));
  std::printf(format, "querlo-links check, the 2 MB run file", CliPeak(RunFile(), "check"));
  std::printf(format, "querlo-links check, 64 MiB of bare CRs", CliPeak(BareCrFile(), "check"));
  for (const bool json : {false, true})
    std::printf(
        format,
        json ? "querlo-links check --json, 2 MiB of a CR" : "querlo-links check, 2 MiB of a CR",
        CliPeak(OneLetterCategoriesFile(), "check", json));

  // What check holds for a file beyond what it holds for any file at all: its peak less that of
  // a file of two lines, as a multiple of the file's size.
  std::printf("\n%-60s %10s\n", "querlo-links check, above a 2-line file's peak", "x file");
  // Multiplying a ratio by the file's size turns it back into bytes. Were the two-line peak 94,000
  // bytes, a file of 1,000,000 bytes with a ratio of 3 would show (3,000,000 - 94,000) / 1,000,000
  // = 2.906.
  const double floor = CliPeak(TwoLineFile(), "check") * static_cast<double>(TwoLineFile().size());
  const auto above = [floor](const std::string& bytes) {
    const double size = static_cast<double>(bytes.size());
    return (CliPeak(bytes, "check") * size - floor) / size;
  };
  // The real list is optional; without it the row is left out, which also avoids dividing by a
  // size of zero.
  if (!RealListFile().empty())
    std::printf(format, "a real list's shape: 10,892 engines, 1 MB", above(RealListFile()));
  std::printf(format, "the 64 MiB file", above(LargestCheckedFile()));
  std::printf(format, "50,000 categories sharing no beginnings", above(DistinctCategoriesFile()));
  std::printf(format, "the 2 MB run file", above(RunFile()));
  std::printf(format, "64 MiB of bare CRs", above(BareCrFile()));
  std::printf(format, "2 MiB of a CR", above(OneLetterCategoriesFile()));
  std::printf(format, "the 32,767-line file", above(Big(Encoding::Ascii).bytes));
}

}  // namespace querlo::bench
