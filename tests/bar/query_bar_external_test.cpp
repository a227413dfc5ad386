// Terms from outside the bar (the selection hotkey, the command line): how they stand in the
// box, what the label says, and when they are searched at once as Enter would search them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bar_fixture.h"

namespace querlo {
namespace {

constexpr const char* kExternalLinks =
    "Web\r\n"
    "Finder|||https://find.example/?q=|1|---General search\r\n"
    "Wiki !w|||https://wiki.example/?s=|1|---Encyclopedia\r\n";

class BarExternal : public BarTest {
 protected:
  void SetUp() override {
    files.files[kLinkPath] = kExternalLinks;
    suggest_table = suggest::SuggestTable(
        {{"https://find.example/", "https://s.example/|1|"}, {"https://wiki.example/", ""}});
    globals.suggest = true;
    history.Add("red wine list");
    LoadPlain();  // category mode, "Web" selected
  }
  void PickFinder() {
    combo.UserPick(1);  // opens Web
    combo.UserPick(1);  // Finder
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> addresses;
    for (const auto& open : windows.opened) addresses.push_back(open.second);
    return addresses;
  }
};

// As though the user had left them there: the cursor after them, nothing selected, no past
// searches opened below and nothing asked of a suggestion service.
TEST_F(BarExternal, TermsStandInTheBoxWithTheCursorAtTheirEnd) {
  PickFinder();
  bar.ShowTerms("red wine");  // as typed, it would open the drop-down with "red wine list"
  EXPECT_EQ(text.text, "red wine");
  EXPECT_EQ(text.sel_start, 8);
  EXPECT_EQ(text.sel_length, 0);
  EXPECT_FALSE(drop_down.shown);
  EXPECT_EQ(suggest_timer.running_ms, 0);
  EXPECT_TRUE(suggest_transport.started.empty());
  EXPECT_TRUE(windows.opened.empty());
  EXPECT_EQ(history.Entries(), std::vector<std::string>{"red wine list"});
}

TEST_F(BarExternal, TheLabelShowsWhatItShowsForTheTerms) {
  PickFinder();
  const struct {
    const char* terms;
    const char* label;
  } kCases[] = {
      {"!w einstein", "Wiki (Web)"},
      {"einstein", "General search"},  // the description again, after a keyword
      {"einstein !zz", "No engine has the keyword !zz"},
  };
  for (const auto& c : kCases) {
    bar.ShowTerms(c.terms);
    EXPECT_EQ(label.text, c.label) << c.terms;
  }
}

TEST_F(BarExternal, ASelectionNoteIsSaidUntilTheTermsChange) {
  PickFinder();
  text.Type("old terms");
  bar.ShowSelectionNote("No text was selected");
  EXPECT_EQ(label.text, "No text was selected");
  EXPECT_EQ(text.text, "old terms");
  text.Type("new");
  EXPECT_EQ(label.text, "General search");
  bar.ShowSelectionNote("No text was selected");
  bar.ShowTerms("plain");
  EXPECT_EQ(label.text, "General search");
}

TEST_F(BarExternal, SearchedAtOnceWithAKeywordOrAnEngineShownElseLeftForThePick) {
  const struct {
    const char* name;
    bool pick_finder;
    const char* terms;
    bool searched;
    std::vector<std::string> opened;
  } kCases[] = {
      {"a keyword, the list in category mode",
       false,
       "!w einstein",
       true,
       {"https://wiki.example/?s=einstein"}},
      {"an engine shown", true, "einstein", true, {"https://find.example/?q=einstein"}},
      {"a keyword beats the engine shown",
       true,
       "einstein !w",
       true,
       {"https://wiki.example/?s=einstein"}},
      {"no engine to search with", false, "einstein", false, {}},
      {"an unknown keyword, no engine", false, "!zz einstein", false, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    BarRig rig;
    rig.files.files[kLinkPath] = kExternalLinks;
    rig.LoadPlain();
    if (c.pick_finder) {
      rig.combo.UserPick(1);
      rig.combo.UserPick(1);
    }
    EXPECT_EQ(rig.bar.SearchTerms(c.terms), c.searched);
    std::vector<std::string> opened;
    for (const auto& open : rig.windows.opened) opened.push_back(open.second);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(rig.text.text, c.terms);
    // Into the history as a search from the box, and only then.
    EXPECT_EQ(rig.history.Entries(),
              c.searched ? std::vector<std::string>{c.terms} : std::vector<std::string>{});
    EXPECT_TRUE(rig.ui.messages.empty());
  }
}

// The home-page entry is no engine, though GO would open it.
TEST_F(BarExternal, TheHomePageEntryIsNoEngine) {
  combo.UserPick(0);
  EXPECT_FALSE(bar.SearchTerms("einstein"));
  EXPECT_TRUE(windows.opened.empty());
}

}  // namespace
}  // namespace querlo
