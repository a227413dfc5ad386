// The readers the benchmark drives: the bar's fakes around one in-memory file, and the memory
// table of one reading each.
#pragma once

#include <memory>
#include <string>

#include "bench_files.h"
#include "fakes.h"
#include "link_bar.h"
#include "links/legacy_code_page_iconv.h"

namespace querlo::bench {

constexpr const char* kBenchPath = testing_bar::kPath;

// How the file stands at each reading.
enum class Since {
  Unchanged,  // as at the reading before
  Changed,    // given a new write time, as an edit does
  First,      // read for the first time: nothing is known of it (its encoding, what it grew to)
};

// The bar's fakes around one of the 32,767-line files, with the real legacy decoder. The file
// was last written long ago; Touch, before each reading, makes it stand as `since` says.
struct FullBar : testing_bar::Bar {
  FullBar(Encoding encoding, Since since);
  void Touch();
  std::unique_ptr<IconvCodePage> code_page;
  LinkHost reader;
  Since since;
};

// A list that counts what it is given instead of keeping it: what a list keeps is its own
// business (in the bar, the Windows list box's), not the reading's. What it held before the
// first Clear stays readable, as LoadEngines reads the picked category from it.
class CountingList : public fakes::FakeList {
 public:
  void Clear() override;
  void Add(const std::string& text) override;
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
  explicit LeanBar(const std::string& bytes);
  void OpenRunCategory();
};

// Prints the peak memory of one reading of each hostile file, of querlo-links listing the
// categories of two of them and of its check of three large files, as multiples of the file's
// size.
void ReportMemory();

}  // namespace querlo::bench
