// A search with every engine of one category (Ctrl with GO): which category, the first opened
// at once and the rest on the timer, the questions asked once, the history kept once, and what
// drops the rest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bar_fixture.h"

namespace querlo {
namespace {

// Categories Web (1), Reference (2), Ten (3), Eleven (4).
std::string CategoryLinks() {
  // Lister's address has a second placeholder. With the single term x it is filled with nothing,
  // which gives ?k=x&n= in the expected addresses.
  std::string text =
      "Web\r\n"
      "Finder !f|||https://find.example/?q=|1|---General search\r\n"
      "Lister|||https://list.example/?k=|1|&n=|2|---Listing search\r\n"
      "\r\n"
      "Reference\r\n"
      "Wiki !w|||https://wiki.example/?s=|1|---Encyclopedia\r\n"
      "Dict|||https://dict.example/|1|---Words\r\n"
      "Thesaurus|||https://thes.example/?w=|1|---More words\r\n";
  // Ten and Eleven stand on either side of the limit: ten searches open unasked, eleven ask first.
  // The leading line break makes the blank line that ends the category before.
  for (const int count : {10, 11}) {
    text += "\r\n" + std::string(count == 10 ? "Ten" : "Eleven") + "\r\n";
    for (int i = 1; i <= count; ++i)
      text += "E" + std::to_string(i) + "|||https://e" + std::to_string(i) + ".example/?q=|1|\r\n";
  }
  return text;
}

// A plain struct, so that the fixture below can inherit it and table tests can build a fresh bar
// for each row.
struct CategoryRig : BarRig {
  CategoryRig() {
    files.files[kLinkPath] = CategoryLinks();
    LoadPlain();  // category mode, Web selected
  }
  // Every address handed on, to the shell or to a browser started for a private window.
  std::vector<std::string> Opened() const {
    // Shell openings come first and browser starts after them, whatever their order in time. For a
    // browser start the entry is the whole command line, not the bare address.
    std::vector<std::string> addresses;
    for (const auto& open : windows.opened) addresses.push_back(open.second);
    for (const auto& start : browser.started) addresses.push_back(start.second);
    return addresses;
  }
  // The timer's expiries until it stops.
  void RunOut() {
    // The bound ends the loop even if the timer never stops. Eleven engines, the largest category
    // here, need ten expiries after the first opening.
    for (int i = 0; category_timer.running_ms != 0 && i < 100; ++i) bar.OnCategoryTimer();
  }
};

class BarCategory : public ::testing::Test, protected CategoryRig {};

TEST(BarCategoryChoice, TheKeywordsCategoryElseTheListsElseTheSelectedOne) {
  struct Case {
    const char* name;
    std::function<void(CategoryRig&)> pick;  // what the list shows
    const char* typed;
    std::vector<std::string> opened;
  };
  const std::vector<std::string> web = {"https://find.example/?q=x",
                                        "https://list.example/?k=x&n="};
  const std::vector<std::string> reference = {"https://wiki.example/?s=x", "https://dict.example/x",
                                              "https://thes.example/?w=x"};
  // The first pick of 2 opens Reference and leaves its way-up entry selected. A second pick of 2,
  // as in the row with an engine shown, lands on Dict, yet the whole category still opens,
  // beginning with Wiki.
  const auto open_reference = [](CategoryRig& r) { r.combo.UserPick(2); };
  const Case cases[] = {
      {"a category selected", [](CategoryRig&) {}, "x", web},
      {"a keyword names it, the word taken out", [](CategoryRig&) {}, "!w x", reference},
      {"a keyword at the end", [](CategoryRig&) {}, "x !W", reference},
      {"an engine shown", [](CategoryRig& r) { r.combo.UserPick(2), r.combo.UserPick(2); }, "x",
       reference},
      {"the way up selected", open_reference, "x", reference},
      {"the keyword wins over the list", open_reference, "!f x", web},
      {"an unknown keyword is a term",
       open_reference,
       "!zz",
       {"https://wiki.example/?s=!zz", "https://dict.example/!zz", "https://thes.example/?w=!zz"}},
      {"the home page entry", [](CategoryRig& r) { r.combo.UserPick(0); }, "x", {}},
  };
  for (const Case& c : cases) {
    CategoryRig rig;
    c.pick(rig);
    rig.text.Type(c.typed);
    rig.bar.OnCategoryGoClick();
    rig.RunOut();
    EXPECT_EQ(rig.Opened(), c.opened) << c.name;
    // The row that opens nothing shows no message box either; the label speaks for it.
    EXPECT_TRUE(rig.ui.messages.empty()) << c.name;
  }
}

TEST_F(BarCategory, TheFirstOpensAtOnceAndTheRestFollowOnTheTimer) {
  text.Type("!w einstein");
  bar.OnCategoryGoClick();
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://wiki.example/?s=einstein"});
  EXPECT_EQ(category_timer.running_ms, 1000) << "a second for the browser to start";
  EXPECT_FALSE(form.visible) << "the bar hides as after any search";
  EXPECT_EQ(label.text, "Wiki (Reference)");
  bar.OnCategoryTimer();
  // Of the three engines one opened on the click, so two expiries remain. The second of them opens
  // the last engine and stops the timer.
  EXPECT_EQ(Opened().size(), 2u);
  EXPECT_EQ(category_timer.running_ms, 200);
  bar.OnCategoryTimer();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://wiki.example/?s=einstein",
                                                "https://dict.example/einstein",
                                                "https://thes.example/?w=einstein"}));
  EXPECT_EQ(category_timer.running_ms, 0);
  // Three searches leave one entry, kept as typed with its keyword.
  EXPECT_EQ(history.Entries(), std::vector<std::string>{"!w einstein"});
}

TEST(BarCategoryQuestions, OverTenEnginesAskFirstWithNoAsTheDefault) {
  struct Case {
    int category;
    MsgAnswer answer;
    std::size_t opened;
    const char* question;  // none: not asked
  };
  // The answer No in the first row is deliberate: if ten engines did ask, nothing would open and
  // the row would fail.
  const Case cases[] = {
      {3, MsgAnswer::No, 10, nullptr},
      {4, MsgAnswer::No, 0,
       "This opens 11 searches at once, one with each engine of Eleven. Open them all?"},
      {4, MsgAnswer::Yes, 11,
       "This opens 11 searches at once, one with each engine of Eleven. Open them all?"},
  };
  for (const Case& c : cases) {
    CategoryRig rig;
    // The home page entry is item 0, so the category numbers serve directly as list indexes.
    rig.combo.UserPick(c.category);
    rig.ui.answer = c.answer;
    rig.text.Type("x");
    rig.bar.OnCategoryGoClick();
    rig.RunOut();
    EXPECT_EQ(rig.Opened().size(), c.opened) << c.category;
    // The entry depends on the answer: a declined question leaves the history empty.
    EXPECT_EQ(rig.history.Entries().size(), c.opened > 0 ? 1u : 0u);
    ASSERT_EQ(rig.ui.messages.size(), c.question ? 1u : 0u) << c.category;
    if (!c.question) continue;
    EXPECT_EQ(rig.ui.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(rig.ui.messages[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(rig.ui.messages[0].text, c.question);
  }
}

TEST(BarCategoryQuestions, EmptyTermsAreAskedAboutOnce) {
  for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
    CategoryRig rig;
    rig.ui.answer = answer;
    // Without its keyword "!w" leaves no terms. Three engines would search for nothing, but one
    // answer holds for all of them.
    rig.text.Type("!w");
    rig.bar.OnCategoryGoClick();
    rig.RunOut();
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(rig.Opened().size(), answer == MsgAnswer::Yes ? 3u : 0u);
  }
}

TEST_F(BarCategory, ShiftOpensEachInAPrivateWindow) {
  browser.open_command = R"("C:\Apps\msedge.exe" %1)";
  text.Type("!f cats");
  bar.OnCategoryGoClick(true);
  RunOut();
  EXPECT_TRUE(windows.opened.empty());
  // The keyword names Finder, but its whole category opens, so Lister gets a command line of its
  // own.
  EXPECT_EQ(Opened(),
            (std::vector<std::string>{
                R"("C:\Apps\msedge.exe" --inprivate "https://find.example/?q=cats")",
                R"("C:\Apps\msedge.exe" --inprivate "https://list.example/?k=cats&n=")"}));
}

// Hiding the bar (the search itself does) lets the rest go on; Esc drops them, and a new
// whole-category search takes their place.
TEST_F(BarCategory, EscOrANewCategorySearchDropsTheRest) {
  text.Type("!w x");
  bar.OnCategoryGoClick();
  bar.OnFormHidden();
  bar.OnCategoryTimer();
  // One opened on the click and one after the bar was hidden; Thesaurus is still waiting, so Esc
  // has something to drop.
  EXPECT_EQ(Opened().size(), 2u);
  bar.OnKeyUp(kKeyEscape);
  EXPECT_EQ(category_timer.running_ms, 0);
  bar.OnCategoryTimer();  // an expiry already on its way
  EXPECT_EQ(Opened().size(), 2u);

  // Wiki opens for y at once and leaves two waiting. The search for z replaces those two, opens
  // Finder and starts the long first wait again, so neither Dict nor Thesaurus appears with y.
  windows.opened.clear();
  text.Type("!w y");
  bar.OnCategoryGoClick();
  text.Type("!f z");
  bar.OnCategoryGoClick();
  EXPECT_EQ(category_timer.running_ms, 1000);
  RunOut();
  EXPECT_EQ(Opened(),
            (std::vector<std::string>{"https://wiki.example/?s=y", "https://find.example/?q=z",
                                      "https://list.example/?k=z&n="}));
}

// A message box while one opens runs its own loop: the timer is stopped so that no expiry
// comes in inside it.
TEST_F(BarCategory, NoExpiryComesInWhileOneOpens) {
  // Addresses that begin with "-" are refused with a message box. One is refused on the click and
  // Two on an expiry, so both paths are covered.
  files.files[kLinkPath] =
      "Dashes\r\nOne !d|||-one|1|\r\nTwo|||-two|1|\r\nThree|||https://three.example/|1|\r\n";
  browser.open_command = R"("C:\Apps\msedge.exe" %1)";
  std::vector<int> running;
  // Runs while the message is shown and notes the timer's state at that moment; 0 means stopped.
  ui.on_message = [&] { running.push_back(category_timer.running_ms); };
  text.Type("!d x");
  bar.OnCategoryGoClick(true);
  RunOut();
  EXPECT_EQ(running, (std::vector<int>{0, 0})) << "both refusals shown with the timer stopped";
  // A refusal does not end the series: Three still opens after both.
  EXPECT_EQ(Opened().size(), 1u);
}

// Opening an address may run a message loop (the shell's own box), in which the user can start
// another whole-category search. That one keeps its second before its second address and its
// label; the first's rest are dropped, and both searches are in the history.
TEST(BarCategoryInside, ANewSearchInsideAnOpeningKeepsItsWaitAndLabel) {
  const struct Case {
    const char* name;
    std::size_t opening;  // the shell's opening, from 1, inside which the second search starts
    std::vector<std::string> opened;
  } cases[] = {
      {"inside the first's first address",
       1,
       {"https://wiki.example/?s=x", "https://find.example/?q=y", "https://list.example/?k=y&n="}},
      {"inside the first's next address",
       2,
       {"https://wiki.example/?s=x", "https://dict.example/x", "https://find.example/?q=y",
        "https://list.example/?k=y&n="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CategoryRig rig;
    // Private windows whose browser does not start: each opening leaves a note for the label,
    // and goes to the shell.
    rig.browser.open_command = R"("C:\Apps\msedge.exe" %1)";
    rig.browser.starts = false;
    bool second_started = false;
    rig.windows.on_shell_open = [&] {
      if (second_started || rig.windows.opened.size() != c.opening) return;
      second_started = true;
      rig.text.Type("!f y");
      rig.bar.OnCategoryGoClick();
    };
    rig.text.Type("!w x");
    rig.bar.OnCategoryGoClick(true);
    if (c.opening > 1) rig.bar.OnCategoryTimer();
    ASSERT_TRUE(second_started);
    EXPECT_EQ(rig.category_timer.running_ms, 1000) << "the second search's own wait";
    EXPECT_EQ(rig.label.text, "Finder (Web)") << "the second search's label";
    rig.RunOut();
    std::vector<std::string> opened;
    for (const auto& open : rig.windows.opened) opened.push_back(open.second);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(rig.history.Entries(), (std::vector<std::string>{"!f y", "!w x"}));
  }
}

TEST_F(BarCategory, WithNoCategoryTheLabelSaysWhatToPick) {
  combo.UserPick(0);
  // Fixes the starting text, so that the last check proves a return to it.
  ASSERT_EQ(label.text, "Click GO");
  text.Type("x");
  bar.OnCategoryGoClick();
  EXPECT_EQ(label.text, "Pick a category or an engine");
  EXPECT_TRUE(Opened().empty());
  // A search that found no category leaves no trace in the history.
  EXPECT_TRUE(history.Entries().empty());
  text.Type("xy");
  EXPECT_EQ(label.text, "Click GO") << "the next change of the terms puts it back";
}

}  // namespace
}  // namespace querlo
