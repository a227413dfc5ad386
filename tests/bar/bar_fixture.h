// A query bar on fakes, with a small link file in memory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bar/query_bar.h"
#include "fakes.h"
#include "globals.h"

namespace querlo {

constexpr const char* kLinkPath = "C:\\Links\\Main.txt";

// Categories Web (1), News (2), Odd (3). Odd holds an engine whose name looks like the way up.
constexpr const char* kLinkText =
    "Web\r\n"
    "Finder|||find?q=|1|---General search\r\n"
    "Lister|||list?k=|1|&n=|2|---Listing search\r\n"
    "\r\n"
    "News\r\n"
    "Wire|||wire?s=|1|---News wire\r\n"
    "\r\n"
    "Odd\r\n"
    "Back|||back?b=|1|---Back engine\r\n"
    "UP TO CATEGORIES too|||up?u=|1|---Looks like the way up\r\n";

// Everything a bar needs, fresh; a table of cases builds one per row.
struct BarRig {
  BarRig() {
    form.handle = 100;
    combo.handle = 101;
    label.handle = 102;
    text.handle = 103;
    go.handle = 104;
    min.handle = 105;
    // The design places.
    Place(form, 30, 8070, 11895, 450);
    Place(combo, 30, 0, 3810, 315);
    Place(label, 3915, 45, 2880, 315);
    Place(text, 6885, 60, 1605, 315);
    Place(go, 8595, 60, 480, 315);
    Place(min, 9255, 105, 435, 315);
    label.text = "Querlo";
    files.files[kLinkPath] = kLinkText;
    globals.link_file = kLinkPath;
    // The edit control announces every change of its text, typed or set.
    text.on_change = [this] { bar.OnTextChange(); };
  }

  template <class C>
  static void Place(C& control, int left, int top, int width, int height) {
    control.left = left;
    control.top = top;
    control.width = width;
    control.height = height;
  }

  void Store(const std::string& section, const std::string& key, const std::string& value) {
    settings.values[{section, key}] = value;
  }

  // Loaded with keep-on-top off, the call trace cleared.
  void LoadPlain() {
    Store("System", "ontop", "False");
    bar.Load();
    windows.calls.clear();
    windows.positions.clear();
  }

  fakes::FakeUi ui;
  fakes::FakeWindowSystem windows;
  fakes::FakeSettings settings;
  fakes::FakeFiles files;
  fakes::Latin1CodePage legacy;
  Globals globals;
  fakes::FakeForm form;
  fakes::FakeList combo;
  fakes::FakeLabel label;
  fakes::FakeText text;
  fakes::FakeButton go;
  fakes::FakeButton min;
  fakes::FakeDropDown drop_down;
  SearchHistory history{settings};
  fakes::FakeBrowser browser;
  fakes::FakeSuggestTimer suggest_timer;
  fakes::FakeSuggestTransport suggest_transport;
  fakes::FakeSuggestTimer category_timer;
  suggest::SuggestTable suggest_table;
  fakes::FakeBrowserRegistry browser_registry;
  std::vector<browsers::BrowserRule> browser_rules;  // Browsers.txt: none
  QueryBar bar{BarWidgets{form, combo, label, text, go, min, drop_down, suggest_timer,
                          suggest_transport, category_timer},
               BarServices{ui, windows, settings, files, globals, legacy, history, browser,
                           suggest_table, nullptr, &browser_registry, &browser_rules}};
};

class BarTest : public ::testing::Test, protected BarRig {};

}  // namespace querlo
