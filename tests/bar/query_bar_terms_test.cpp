// The terms box's history and drop-down as the bar runs them: what a search records, and the
// drop-down's part in Esc, GO, clicks, focus and hiding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bar_fixture.h"

namespace querlo {
namespace {

using Strings = std::vector<std::string>;

class BarTerms : public BarTest {
 protected:
  // Loaded with keep-on-top off and the engine Finder selected, over a history read at start.
  void LoadWithHistory(const Strings& stored) {
    for (std::size_t i = 0; i < stored.size(); ++i)
      Store(kHistorySection, std::to_string(i + 1), stored[i]);
    history.Load();
    LoadPlain();
    combo.UserPick(1);
    combo.UserPick(1);
  }
};

TEST_F(BarTerms, ASearchSentRecordsTheTermsAsTyped) {
  LoadWithHistory({"older"});
  text.Type("  Red Wine ");
  bar.OnGoClick();
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(history.Entries(), (Strings{"  Red Wine ", "older"}));
  EXPECT_EQ(settings.Read(kAppName, kHistorySection, "1", ""), "  Red Wine ");
}

TEST_F(BarTerms, NothingIsRecordedWhenNoAddressIsOpened) {
  LoadWithHistory({"older"});
  ui.answer = MsgAnswer::No;  // declines searching without terms
  text.Type(" ");
  bar.OnGoClick();
  combo.UserPick(0);  // the way up: GO is refused
  text.Type("cats");
  bar.OnGoClick();
  EXPECT_TRUE(windows.opened.empty());
  EXPECT_EQ(history.Entries(), Strings{"older"});
}

// Down and Enter repeat the last search of an earlier run.
TEST_F(BarTerms, DownThenGoRepeatsTheLastSearch) {
  LoadWithHistory({"dogs", "cats"});
  EXPECT_TRUE(bar.OnTextKeyDown(kKeyDown));
  EXPECT_TRUE(drop_down.shown);
  EXPECT_EQ(text.text, "dogs");
  bar.OnGoClick();
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].second, "find?q=dogs");
  EXPECT_FALSE(drop_down.shown);
  EXPECT_EQ(history.Entries(), (Strings{"dogs", "cats"}));
}

TEST_F(BarTerms, TheFirstEscClosesTheDropDownTheSecondHidesTheBar) {
  LoadWithHistory({"dogs"});
  bar.OnTextKeyDown(kKeyDown);
  bar.OnKeyUp(kKeyEscape);
  EXPECT_FALSE(drop_down.shown);
  EXPECT_TRUE(form.visible);
  bar.OnKeyUp(kKeyEscape);
  EXPECT_FALSE(form.visible);
}

TEST_F(BarTerms, AClickOnAnEntrySearchesIt) {
  LoadWithHistory({"dogs", "cats", "cows"});
  text.Type("c");
  ASSERT_EQ(drop_down.first, (Strings{"cats", "cows"}));
  bar.OnDropDownClick(1);
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].second, "find?q=cows");
  EXPECT_EQ(text.text, "cows");
  EXPECT_FALSE(drop_down.shown);
  EXPECT_EQ(history.Entries(), (Strings{"cows", "dogs", "cats"}));
  bar.OnDropDownClick(0);  // a click that arrives after it closed: nothing
  EXPECT_EQ(windows.opened.size(), 1u);
}

TEST_F(BarTerms, TheDropDownGoesWhenTheBoxOrTheBarGoes) {
  const struct {
    const char* name;
    std::function<void(BarRig&)> act;
  } cases[] = {
      {"the box loses the focus", [](BarRig& r) { r.bar.OnTextLostFocus(true); }},
      {"the bar is hidden", [](BarRig& r) { r.bar.OnFormHidden(); }},
      {"GO on a category", [](BarRig& r) { r.bar.OnGoClick(); }},
  };
  for (const auto& c : cases) {
    BarRig rig;
    rig.Store(kHistorySection, "1", "dogs");
    rig.history.Load();
    rig.LoadPlain();
    rig.text.Type("d");
    ASSERT_TRUE(rig.drop_down.shown) << c.name;
    c.act(rig);
    EXPECT_FALSE(rig.drop_down.shown) << c.name;
    EXPECT_FALSE(rig.bar.terms().IsOpen()) << c.name;
  }
}

}  // namespace
}  // namespace querlo
