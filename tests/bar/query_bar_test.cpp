/*
 * Runs the bar on recording fakes and checks what a user's action leaves behind: list items,
 * selection, label, window calls, messages and opened addresses. A typical test loads the bar,
 * acts through combo.UserPick or by calling the bar's handlers directly, then reads the fakes.
 * What a pick does depends on the mode: it opens a category in the category list, while in an
 * engine list it selects an engine or goes back up. globals.suppress_click links the steps of
 * arrow browsing: key down raises it, the click that follows is skipped, and key up leaves it
 * lowered. The table tests build a fresh BarRig for each row, so no row inherits another's state.
 */
#include "bar/query_bar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bar_fixture.h"
#include "build_settings.h"

namespace querlo {
namespace {

using Strings = std::vector<std::string>;

// The positions matter as much as the names: the tests pick by index, so 0 is the home entry, 1
// Web, 2 News and 3 Odd. Reordering the entries would change what the picks mean.
const Strings kCategories = {"Querlo Home Page", "Web", "News", "Odd"};

// --- Load ------------------------------------------------------------------------------------

TEST_F(BarTest, LoadWithEmptyStoreLaysOutHorizontallyOnTopWithFirstCategorySelected) {
  // Nothing is stored at this point, so the values checked below are the defaults.
  bar.Load();
  EXPECT_TRUE(globals.horizontal);
  EXPECT_TRUE(form.visible);
  EXPECT_TRUE(globals.on_top);
  ASSERT_EQ(windows.positions.size(), 1u);
  const auto& pos = windows.positions[0];
  EXPECT_EQ(pos.window, form.handle);
  EXPECT_TRUE(pos.topmost);
  // The place the layout gave: Top 10625, Width 15360, Height 475 twips.
  EXPECT_EQ(pos.x, 0);
  // The figures fit 15 twips to the pixel: 10625 / 15 = 708.33 gives 708, 15360 / 15 = 1024, and
  // 475 / 15 = 31.67 rounds up to 32.
  EXPECT_EQ(pos.y, 708);
  EXPECT_EQ(pos.cx, 1024);
  EXPECT_EQ(pos.cy, 32);
  EXPECT_EQ(combo.items, kCategories);
  EXPECT_EQ(combo.selected, 1);
  EXPECT_EQ(label.text, "Querlo");  // the first category is selected, not opened
  EXPECT_TRUE(windows.dropdowns.empty());
  // A flag left raised by the load's own selection would make the bar skip the user's first real
  // pick.
  EXPECT_FALSE(globals.suppress_click);
}

TEST(BarLoad, BlankLinkFileEndsTheProgramAndDoesNothingElse) {
  // A path of spaces alone counts as blank, just like the empty string.
  for (const char* path : {"", "   "}) {
    BarRig rig;
    rig.globals.link_file = path;
    rig.bar.Load();
    EXPECT_TRUE(rig.ui.ended) << '"' << path << '"';
    // Ending the program must also stop the load: no window call, form event, list item or stored
    // setting may follow it.
    EXPECT_TRUE(rig.windows.calls.empty());
    EXPECT_TRUE(rig.form.events.empty());
    EXPECT_TRUE(rig.combo.items.empty());
    EXPECT_TRUE(rig.settings.writes.empty());
  }
}

// Text that reads as a Boolean decides, whatever its case, and numbers count too; an absent value
// or "banana" falls back to on.
TEST(BarLoad, KeepOnTopSetting) {
  const struct {
    const char* stored;  // nullptr: absent
    bool on_top;
  } cases[] = {{nullptr, true},  {"True", true}, {"true", true},  {"1", true},
               {"False", false}, {"0", false},   {"banana", true}};  // no Boolean: the default
  for (const auto& c : cases) {
    BarRig rig;
    // An absent setting is tested by not storing at all, since a stored empty string would be a
    // different case.
    if (c.stored) rig.Store("System", "ontop", c.stored);
    rig.bar.Load();
    const char* name = c.stored ? c.stored : "(absent)";
    EXPECT_EQ(rig.globals.on_top, c.on_top) << name;
    // Load places the window once when keep-on-top is on and makes no placing call when it is off.
    EXPECT_EQ(rig.windows.positions.size(), c.on_top ? 1u : 0u) << name;
    EXPECT_FALSE(rig.globals.suppress_click) << name;
    EXPECT_EQ(rig.combo.selected, 1) << name;
  }
}

// The comparison is case-sensitive, and a stored empty string is not the same as an absent
// setting: "" gives the vertical layout, absence the horizontal one.
TEST(BarLoad, OnlyExactlyHorizontalChoosesTheHorizontalLayout) {
  const struct {
    const char* stored;
    bool horizontal;
  } cases[] = {{nullptr, true},
               {"horizontal", true},
               {"vertical", false},
               {"", false},
               {"Horizontal", false}};
  for (const auto& c : cases) {
    BarRig rig;
    if (c.stored) rig.Store("System", "window", c.stored);
    rig.bar.Load();
    const char* name = c.stored ? c.stored : "(absent)";
    EXPECT_EQ(rig.globals.horizontal, c.horizontal) << name;
    // The Min button shows only in the vertical layout, whose form is 1125 twips high instead of
    // 475.
    EXPECT_EQ(rig.min.visible, !c.horizontal) << name;
    EXPECT_EQ(rig.form.height, c.horizontal ? 475 : 1125) << name;
  }
}

// A load whose link file cannot be used still leaves a bar whose first click is handled.
TEST(BarLoad, FailedLoadLeavesAWorkingBar) {
  // The home entry is listed even when nothing can be read. Its label differs by row: a file that
  // was never read leaves no descriptions, so picking the entry shows an empty text, while a file
  // that was read but holds no links still yields "Click GO".
  const struct {
    const char* name;
    std::function<void(BarRig&)> spoil;
    const char* home_label;  // what picking the home entry shows afterwards
  } cases[] = {
      {"missing", [](BarRig& r) { r.files.files.clear(); }, ""},
      {"unreadable", [](BarRig& r) { r.files.unreadable[kLinkPath] = true; }, ""},
      {"not a link file", [](BarRig& r) { r.files.files[kLinkPath] = "Web\r\nNews\r\n"; },
       "Click GO"},
  };
  for (const auto& c : cases) {
    BarRig rig;
    c.spoil(rig);
    rig.Store("System", "ontop", "False");
    rig.bar.Load();
    EXPECT_FALSE(rig.globals.suppress_click) << c.name;
    EXPECT_EQ(rig.combo.items[0], "Querlo Home Page") << c.name;
    EXPECT_EQ(rig.combo.selected, -1) << c.name;
    EXPECT_TRUE(rig.form.visible) << c.name;

    // Drops what the load recorded, so the sequence checked below belongs to the pick alone:
    // switched on once, then off again, even though the load had failed.
    rig.ui.cursor.clear();
    rig.combo.UserPick(0);
    EXPECT_EQ(rig.ui.cursor, (std::vector<bool>{true, false})) << c.name;
    EXPECT_EQ(rig.label.text, c.home_label) << c.name;
  }
}

TEST_F(BarTest, ConstructorRegistersTheClickHandlerAndDestructorRemovesIt) {
  EXPECT_TRUE(combo.on_click);
  {
    // A second bar on the same widgets shares the combo's single on_click slot with the fixture's
    // bar. Its destructor empties that slot, so afterwards the fixture's bar gets no clicks
    // either.
    QueryBar other{BarWidgets{form, combo, label, text, go, min, drop_down, suggest_timer,
                              suggest_transport, category_timer},
                   BarServices{ui, windows, settings, files, globals, legacy, history, browser,
                               suggest_table}};
    EXPECT_TRUE(combo.on_click);
  }
  EXPECT_FALSE(combo.on_click);
}

// --- The list's transitions -------------------------------------------------------------------

TEST(BarTransitions, Table) {
  // Each row starts from a loaded bar showing the categories with Web selected. dropdowns counts
  // how often the list was dropped open: opening a category and going back up each add one, while
  // picking an engine, browsing and GO add none.
  const struct {
    const char* name;
    std::function<void(BarRig&)> act;
    Strings items;
    int selected;
    std::string label;
    std::size_t dropdowns;
    int last_category;  // -1: not checked
  } cases[] = {
      {"pick a category",
       [](BarRig& r) { r.combo.UserPick(2); },
       {"UP TO CATEGORIES", "Wire"},
       0,
       "Querlo",
       1,
       2},
      {"Enter on a category",
       [](BarRig& r) { r.bar.OnListKeyUp(13); },
       {"UP TO CATEGORIES", "Finder", "Lister"},
       0,
       "Querlo",
       1,
       1},
      {"pick the home entry", [](BarRig& r) { r.combo.UserPick(0); }, kCategories, 0, "Click GO", 0,
       -1},
      {"back up",
       [](BarRig& r) {
         // News is opened, then item 0 leads up again; the selection returns to index 2, the
         // category just left, and not to the first one.
         r.combo.UserPick(2);
         r.combo.UserPick(0);
       },
       kCategories, 2, "Querlo", 2, 2},
      {"pick an engine",
       [](BarRig& r) {
         // The same gesture has two meanings here: the first pick opens Web, the second selects
         // item 2 of the engine list that replaced the categories.
         r.combo.UserPick(1);
         r.combo.UserPick(2);
       },
       {"UP TO CATEGORIES", "Finder", "Lister"},
       2,
       "Listing search",
       1,
       1},
      {"browse engines",
       [](BarRig& r) {
         // After Web is opened, the arrow key's flag makes the bar skip the click; the label is
         // brought up to date only by the key's release.
         r.combo.UserPick(1);
         r.bar.OnListKeyDown(40);
         r.combo.UserPick(1);
         r.bar.OnListKeyUp(40);
       },
       {"UP TO CATEGORIES", "Finder", "Lister"},
       1,
       "General search",
       1,
       1},
      {"browse categories",
       [](BarRig& r) {
         // Without the raised flag this pick would open News. The label ends up empty because a
         // category has no description.
         r.bar.OnListKeyDown(40);
         r.combo.UserPick(2);
         r.bar.OnListKeyUp(40);
       },
       kCategories, 2, "", 0, -1},
      {"an engine named like the way up goes back",
       [](BarRig& r) {
         // Item 2 of Odd is the engine "UP TO CATEGORIES too". A click on it is taken for the way
         // up, so the list returns to the categories with Odd, index 3, selected.
         r.combo.UserPick(3);
         r.combo.UserPick(2);
       },
       kCategories, 3, "Querlo", 2, 3},
      {"GO leaves the mode alone",
       [](BarRig& r) {
         // Web is opened and Finder selected first; after GO the engine list, the selection and
         // Finder's description must all still be there.
         r.combo.UserPick(1);
         r.combo.UserPick(1);
         r.text.text = "cats";
         r.bar.OnGoClick();
       },
       {"UP TO CATEGORIES", "Finder", "Lister"},
       1,
       "General search",
       1,
       1},
  };
  for (const auto& c : cases) {
    BarRig rig;
    rig.LoadPlain();
    c.act(rig);
    EXPECT_EQ(rig.combo.items, c.items) << c.name;
    EXPECT_EQ(rig.combo.selected, c.selected) << c.name;
    EXPECT_EQ(rig.label.text, c.label) << c.name;
    // Comparing with a vector of that many equal handles checks two things at once: how often a
    // list was dropped, and that it was the combo each time.
    EXPECT_EQ(rig.windows.dropdowns, std::vector<WindowHandle>(c.dropdowns, rig.combo.handle))
        << c.name;
    if (c.last_category >= 0) {
      EXPECT_EQ(rig.bar.members().last_category, c.last_category) << c.name;
    }
    EXPECT_FALSE(rig.globals.suppress_click) << c.name;
  }
}

TEST_F(BarTest, OneRaisingOfTheFlagSkipsExactlyOneClickButStillPumps) {
  LoadPlain();
  const int pumps = ui.pumps;
  // Raised by hand, with no key involved, to show that a single click uses the flag up: the first
  // pick of News is skipped, the second opens it.
  globals.suppress_click = true;
  combo.UserPick(2);
  EXPECT_EQ(combo.items, kCategories);  // skipped
  EXPECT_EQ(ui.pumps, pumps + 1);
  EXPECT_FALSE(globals.suppress_click);
  combo.UserPick(2);
  EXPECT_EQ(combo.items[0], "UP TO CATEGORIES");
}

TEST_F(BarTest, GoingBackAfterTheCategoryVanishedKeepsTheListUsable) {
  LoadPlain();
  combo.UserPick(3);
  // The list going back reads the file afresh. It now holds two entries, so the remembered index 3
  // lies past the end and must not be selected.
  files.files[kLinkPath] = "Web\r\nFinder|||find?q=|1|\r\n";  // Odd is gone
  combo.UserPick(0);
  EXPECT_EQ(combo.items, (Strings{"Querlo Home Page", "Web"}));
  EXPECT_EQ(combo.selected, 0);  // as the reload left it
  EXPECT_EQ(label.text, "Querlo");
  EXPECT_FALSE(globals.suppress_click);
}

TEST_F(BarTest, PickingACategoryWhileTheFileIsMissingStillDropsDown) {
  LoadPlain();
  files.files.clear();
  combo.UserPick(2);
  EXPECT_EQ(combo.items, kCategories);
  // The failed read is reported and the categories stay in place, yet the list is still dropped
  // open as after a successful pick.
  EXPECT_EQ(windows.dropdowns.size(), 1u);
  EXPECT_EQ(label.text, "Querlo");
  EXPECT_EQ(ui.messages.back().text, "Database Link File does not exist");
}

// --- Keys --------------------------------------------------------------------------------------

TEST_F(BarTest, DownThroughTheCategoriesLoadsNothingAndEnterOpensTheOneReached) {
  LoadPlain();
  // Taken after the load, so the comparison below covers only the browsing; a read per arrow step
  // would show up here.
  const int reads = files.reads;
  for (int i = 2; i <= 3; ++i) {
    // The order is that of a real key press: down raises the flag, the selection change clicks and
    // is skipped, up refreshes the label.
    bar.OnListKeyDown(40);
    combo.UserPick(i);
    bar.OnListKeyUp(40);
    EXPECT_EQ(combo.items, kCategories);
    EXPECT_EQ(label.text, "");
  }
  EXPECT_EQ(files.reads, reads);
  // Enter opens whatever is selected, here index 3 where the browsing ended, without a further
  // click.
  bar.OnListKeyUp(13);
  EXPECT_EQ(combo.items, (Strings{"UP TO CATEGORIES", "Back", "UP TO CATEGORIES too"}));
  EXPECT_EQ(bar.members().last_category, 3);
}

// Up on the first item moves nothing and raises no click; the next real pick must still count.
TEST_F(BarTest, ABrowseKeyThatMovesNothingDoesNotSwallowTheNextPick) {
  LoadPlain();
  combo.UserPick(1);  // engines of Web, item 0 selected
  bar.OnListKeyDown(38);
  // No click came to use up the flag that key down raised, so the release has to lower it.
  bar.OnListKeyUp(38);
  EXPECT_FALSE(globals.suppress_click);
  combo.UserPick(2);
  EXPECT_EQ(label.text, "Listing search");
}

TEST_F(BarTest, OtherKeysInTheListDoNothing) {
  LoadPlain();
  bar.OnListKeyDown(65);
  EXPECT_FALSE(globals.suppress_click);
  // A marker text, so that any rewriting of the label on the key's release would be noticed.
  label.text = "unchanged";
  bar.OnListKeyUp(65);
  EXPECT_EQ(label.text, "unchanged");
  combo.UserPick(2);  // a selection change by another key runs in full
  EXPECT_EQ(combo.items[0], "UP TO CATEGORIES");
}

TEST_F(BarTest, EscAndMinHideTheBar) {
  LoadPlain();
  // Releasing Enter at the form leaves the bar up; only Esc, 27, hides it.
  bar.OnKeyUp(13);
  EXPECT_TRUE(form.visible);
  bar.OnKeyUp(27);
  EXPECT_FALSE(form.visible);
  // Shown again so that the check after the Min button proves that button's effect, not what Esc
  // left.
  form.Show();
  bar.OnMinClick();
  EXPECT_FALSE(form.visible);
  EXPECT_EQ(combo.items, kCategories);  // hidden, not unloaded
}

// --- GO ----------------------------------------------------------------------------------------

TEST(BarGo, GuardInBothModes) {
  // GO needs a row that leads somewhere: a category or item 0 of an engine list is refused with a
  // message, while the home entry and an engine pass.
  const struct {
    const char* name;
    std::function<void(BarRig&)> select;
    bool message;
  } cases[] = {
      {"a category", [](BarRig&) {}, true},
      {"the way up", [](BarRig& r) { r.combo.UserPick(1); }, true},
      {"the home entry", [](BarRig& r) { r.combo.UserPick(0); }, false},
      {"an engine",
       [](BarRig& r) {
         r.combo.UserPick(1);
         r.combo.UserPick(1);
       },
       false},
      {"an engine named like the way up",
       [](BarRig& r) {
         // A pick of this row would lead back to the categories, so the selection is set directly.
         // GO then accepts it: the guard goes by position, not by a name that resembles the way
         // up.
         r.combo.UserPick(3);
         r.combo.selected = 2;  // reached without a click
       },
       false},
  };
  for (const auto& c : cases) {
    BarRig rig;
    rig.LoadPlain();
    c.select(rig);
    // Terms are filled in so that the question about searching without any cannot add a message of
    // its own.
    rig.text.text = "x";
    rig.ui.messages.clear();
    rig.bar.OnGoClick();
    if (c.message) {
      ASSERT_EQ(rig.ui.messages.size(), 1u) << c.name;
      const auto& m = rig.ui.messages[0];
      EXPECT_EQ(m.icon, MsgIcon::Information);
      EXPECT_EQ(m.buttons, MsgButtons::Ok);
      EXPECT_EQ(m.title, "Querlo");
      EXPECT_EQ(m.text, "No Specific Search Engine Selected");
      EXPECT_TRUE(rig.windows.opened.empty()) << c.name;
      EXPECT_TRUE(rig.form.visible) << c.name;
    } else {
      EXPECT_TRUE(rig.ui.messages.empty()) << c.name;
      EXPECT_EQ(rig.windows.opened.size(), 1u) << c.name;
    }
    EXPECT_FALSE(rig.label.bold) << c.name;
  }
}

TEST_F(BarTest, GoOnACategoryRightAfterLoadShowsTheCategorysEmptyDescription) {
  LoadPlain();
  bar.OnGoClick();
  // The load left "Querlo" in the label; the refused GO replaces it with the selected category's
  // description, which is empty.
  EXPECT_EQ(label.text, "");
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(BarTest, GoOpensTheEngineAddressWithTheBarAsOwnerAndHidesTheBar) {
  LoadPlain();
  combo.UserPick(1);
  combo.UserPick(1);
  text.text = "cats";
  // Forgets the texts shown while picking, so that only GO's own two remain: the sending notice,
  // then the engine's description again.
  label.shown.clear();
  bar.OnGoClick();
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].first, form.handle);
  EXPECT_EQ(windows.opened[0].second, "find?q=cats");
  EXPECT_EQ(bar.members().url, "find?q=cats");
  EXPECT_FALSE(form.visible);
  EXPECT_EQ(label.shown, (Strings{"SENDING QUERY", "General search"}));
  EXPECT_GE(label.refreshes, 1);
  EXPECT_FALSE(label.bold);
  // With keep-on-top off, neither the load nor GO may place the window.
  EXPECT_TRUE(windows.positions.empty());
}

TEST_F(BarTest, GoOnTheHomeEntryOpensTheHomePage) {
  LoadPlain();
  combo.UserPick(0);
  // No terms are typed: the home page opens all the same, without asking about them.
  bar.OnGoClick();
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].second, kHomePageAddress);
  EXPECT_FALSE(form.visible);
  EXPECT_EQ(label.text, "Click GO");
}

TEST_F(BarTest, GoWithKeepOnTopLeavesTheBarShownAndTopmost) {
  bar.Load();
  // Drops the placement made by the load, so the one counted below comes from GO.
  windows.positions.clear();
  combo.UserPick(0);
  bar.OnGoClick();
  EXPECT_EQ(windows.opened.size(), 1u);
  EXPECT_TRUE(form.visible);
  ASSERT_EQ(windows.positions.size(), 1u);
  EXPECT_TRUE(windows.positions[0].topmost);
}

TEST_F(BarTest, GoThatBuildsNothingLeavesTheBarShown) {
  LoadPlain();
  combo.UserPick(1);
  combo.UserPick(1);
  // A leftover address: GO must clear it even when it builds no new one, or the old one would
  // remain in members().url.
  bar.members().url = "old";
  ui.answer = MsgAnswer::No;  // declines searching without terms
  bar.OnGoClick();
  EXPECT_TRUE(windows.opened.empty());
  EXPECT_EQ(bar.members().url, "");
  EXPECT_TRUE(form.visible);
  EXPECT_EQ(label.text, "General search");
}

// After a load from a missing file nothing is selected and no description exists: GO passes the
// guard, the reader reports the file, and the label lookup out of bounds shows nothing.
TEST_F(BarTest, GoWithNothingSelectedAndNoDescriptions) {
  files.files.clear();
  LoadPlain();
  // The load has already reported the missing file; clearing makes messages[0] the first message
  // that GO itself causes.
  ui.messages.clear();
  label.text = "before";
  bar.OnGoClick();
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages[0].text, "No Specific Search Engine Selected");
  EXPECT_TRUE(windows.opened.empty());
  EXPECT_EQ(label.text, "");
  // Releasing an arrow key looks up the label as well, and must cope with having no selection.
  bar.OnListKeyUp(40);
  EXPECT_EQ(label.text, "");
}

// --- Focus -------------------------------------------------------------------------------------

TEST(BarFocus, HandlersFollowKeepOnTop) {
  for (bool on_top : {true, false}) {
    BarRig rig;
    rig.LoadPlain();
    // Set after a plain load, so no placement has been recorded yet and the counts start from
    // zero.
    rig.globals.on_top = on_top;
    const int pumps = rig.ui.pumps;
    // Lists the topmost flag of each placement recorded since the last clear, in order.
    auto topmost_calls = [&rig] {
      std::vector<bool> out;
      for (const auto& p : rig.windows.positions) out.push_back(p.topmost);
      return out;
    };

    rig.bar.OnListGotFocus();
    // Entering the list takes the bar off the top and pumps messages once, but only with
    // keep-on-top on; leaving it adds the call that puts the bar back.
    EXPECT_EQ(topmost_calls(), on_top ? std::vector<bool>{false} : std::vector<bool>{});
    EXPECT_EQ(rig.ui.pumps, pumps + (on_top ? 1 : 0));
    rig.bar.OnListLostFocus(true);
    EXPECT_EQ(topmost_calls(), on_top ? (std::vector<bool>{false, true}) : std::vector<bool>{});

    rig.text.text = "old terms";
    rig.bar.OnTextGotFocus();
    EXPECT_TRUE(rig.go.is_default);
    EXPECT_EQ(rig.text.sel_start, 0);
    // The old terms are selected as a whole, nine characters from position 0, so typing replaces
    // them.
    EXPECT_EQ(rig.text.sel_length, 9);
    rig.windows.positions.clear();
    rig.bar.OnTextLostFocus(true);
    EXPECT_FALSE(rig.go.is_default);
    EXPECT_EQ(topmost_calls(), on_top ? std::vector<bool>{true} : std::vector<bool>{});
  }
}

// Back on top either way; activated only while the focus stays in the bar, never over the
// program the user has just clicked.
TEST(BarFocus, KeepOnTopActivatesOnlyWithinTheBar) {
  // The lambdas capture nothing, so they convert to plain function pointers and both handlers can
  // share the loop.
  const struct Case {
    const char* name;
    void (*lose)(QueryBar&, bool);
  } kCases[] = {
      {"the list", [](QueryBar& bar, bool in_bar) { bar.OnListLostFocus(in_bar); }},
      {"the terms box", [](QueryBar& bar, bool in_bar) { bar.OnTextLostFocus(in_bar); }},
  };
  for (const Case& c : kCases) {
    for (const bool in_bar : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (in_bar ? ", to the bar" : ", to another program"));
      BarRig rig;
      rig.LoadPlain();
      rig.globals.on_top = true;
      rig.windows.positions.clear();
      c.lose(rig.bar, in_bar);
      // Exactly one placement per loss of focus, so its activate flag is the whole answer to
      // whether the bar was activated.
      ASSERT_EQ(rig.windows.positions.size(), 1u);
      EXPECT_TRUE(rig.windows.positions[0].topmost);
      EXPECT_EQ(rig.windows.positions[0].activate, in_bar);
    }
  }
}

TEST_F(BarTest, ActivateMovesTheFocusIntoTheSearchBox) {
  LoadPlain();
  bar.OnActivate();
  EXPECT_TRUE(text.focused);
}

// --- SetTopMost --------------------------------------------------------------------------------

// At the bar's own scale, which the screen's does not decide: a bar on a monitor of 120 DPI,
// the system's being 96.
TEST_F(BarTest, SetTopMostConvertsTwipsToPixelsHalfToEven) {
  // 120 DPI means 1440 / 120 = 12 twips to the pixel, where 96 DPI would give 15.
  form.tpp_x = 12;
  form.tpp_y = 12;
  Place(form, 30, 42, 11895, 450);  // 2.5, 3.5, 991.25, 37.5 pixels
  bar.SetTopMost(true);
  bar.SetTopMost(false);
  ASSERT_EQ(windows.positions.size(), 2u);
  for (const auto& p : windows.positions) {
    EXPECT_EQ(p.window, form.handle);
    // The two ties tell the rounding rule: 2.5 goes down to 2 and 3.5 up to 4, each to the even
    // neighbour. Rounding halves up would give 3 here.
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 4);
    EXPECT_EQ(p.cx, 991);
    EXPECT_EQ(p.cy, 38);
  }
  // Both calls send the same rectangle; only the topmost flag differs.
  EXPECT_TRUE(windows.positions[0].topmost);
  EXPECT_FALSE(windows.positions[1].topmost);

  // This is 32768 pixels, one more than a signed 16-bit number can hold, and the result is 0
  // rather than a wrapped negative position.
  form.left = 32768 * 12;  // beyond 16 bits: 0
  bar.SetTopMost(true);
  EXPECT_EQ(windows.positions.back().x, 0);
}

}  // namespace
}  // namespace querlo
