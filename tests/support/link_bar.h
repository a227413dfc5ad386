// A query bar's worth of fakes around one in-memory link file, for the reader and builder
// tests, the fuzz target and the benchmark.
#pragma once

#include <string>
#include <vector>

#include "fakes.h"
#include "globals.h"
#include "links/bar_members.h"
#include "links/link_reader.h"

namespace querlo::testing_bar {

constexpr const char* kPath = "C:\\Links\\Main.txt";

struct Bar {
  fakes::FakeUi ui;
  fakes::FakeFiles files;
  fakes::FakeList list;
  fakes::FakeLabel label;
  fakes::FakeText terms;
  Globals globals;
  BarMembers members;
  fakes::Latin1CodePage legacy;
  LinkHost host{ui, files, list, label, globals, members, legacy};
  std::vector<bool> suppressed_at_click;  // gSuppressClick as each Click saw it

  explicit Bar(const std::string& bytes) {
    globals.link_file = kPath;
    files.files[kPath] = bytes;
    // Like the bar's click handling: note the flag, then always lower it.
    list.on_click = [this] {
      suppressed_at_click.push_back(globals.suppress_click);
      globals.suppress_click = false;
    };
  }

  // The user picks an item: the selection changes and the Click runs.
  void Pick(int index) { list.UserPick(index); }

  // Category mode, then the category at `index` opened as the bar would.
  void Open(int index) {
    LoadCategories(host);
    list.selected = index;
    LoadEngines(host);
  }
};

}  // namespace querlo::testing_bar
