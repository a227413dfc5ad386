#include "bar/terms_drop_down.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace querlo {
namespace {

using Strings = std::vector<std::string>;

// A drop-down on a box that announces every change of its text, as the edit control does,
// over a history of searches sent oldest first. `heard` keeps the texts the drop-down took for
// the user's.
struct DropDownRig {
  explicit DropDownRig(const Strings& searches = {"bonn", "berlin", "bern", "rome"}) {
    history.Load();
    for (const std::string& search : searches) history.Add(search);
    box.on_change = [this] {
      if (drop_down.OnTextChanged()) heard.push_back(box.text);
    };
  }
  void Keys(const std::vector<int>& keys) {
    for (int key : keys) drop_down.OnKeyDown(key);
  }
  // The source's group changes, and the drop-down hears of it.
  void Suggest(std::vector<DropDownEntry> entries) {
    suggestions = std::move(entries);
    drop_down.SuggestionsChanged();
  }

  fakes::FakeSettings settings;
  SearchHistory history{settings};
  fakes::FakeText box;
  fakes::FakeDropDown view;
  std::vector<DropDownEntry> suggestions;  // the source's, which the drop-down asks for
  TermsDropDown drop_down{view, box, history, [this] { return suggestions; }};
  Strings heard;
};

TEST(TermsDropDown, DownInAnEmptyBoxOpensWithTheMostRecentFirstHighlightedAndInTheBox) {
  DropDownRig rig;
  EXPECT_TRUE(rig.drop_down.OnKeyDown(kKeyDown));
  EXPECT_TRUE(rig.view.shown);
  EXPECT_EQ(rig.view.first, (Strings{"rome", "bern", "berlin", "bonn"}));
  EXPECT_TRUE(rig.view.second.empty());
  EXPECT_EQ(rig.view.highlight, 0);
  EXPECT_EQ(rig.box.text, "rome");
  EXPECT_EQ(rig.box.sel_start, 4);  // the caret at the end, nothing selected
  EXPECT_EQ(rig.box.sel_length, 0);
}

TEST(TermsDropDown, KeysItDoesNotTakeReachTheBox) {
  DropDownRig empty_history(Strings{});
  EXPECT_FALSE(empty_history.drop_down.OnKeyDown(kKeyDown));
  EXPECT_FALSE(empty_history.view.shown);

  DropDownRig rig;
  EXPECT_FALSE(rig.drop_down.OnKeyDown(kKeyUp));  // closed: Up is the box's
  EXPECT_FALSE(rig.view.shown);
  rig.Keys({kKeyDown});
  for (int key : {kKeyEnter, kKeyEscape, kKeyPageDown, int{'A'}})
    EXPECT_FALSE(rig.drop_down.OnKeyDown(key)) << key;
  EXPECT_EQ(rig.view.highlight, 0);
}

TEST(TermsDropDown, TypingShowsMatchesWithNoneHighlighted) {
  DropDownRig rig;
  rig.box.Type("be");
  EXPECT_TRUE(rig.view.shown);
  EXPECT_EQ(rig.view.first, (Strings{"bern", "berlin"}));
  EXPECT_EQ(rig.view.highlight, -1);
  EXPECT_EQ(rig.box.text, "be");
  rig.box.Type("BERL");
  EXPECT_EQ(rig.view.first, Strings{"berlin"});
  rig.box.Type("paris");
  EXPECT_FALSE(rig.view.shown);
  EXPECT_FALSE(rig.drop_down.IsOpen());
  rig.box.Type("b");
  EXPECT_TRUE(rig.view.shown);
  rig.box.Type("");  // all deleted
  EXPECT_FALSE(rig.view.shown);
}

// Down and Up run through the entries and "none" (what was typed), round and round. The box's
// own change notices must not filter the list down to the entry just put in.
TEST(TermsDropDown, UpAndDownMoveTheHighlightAndPutItsTextIntoTheBox) {
  const struct {
    const char* name;
    const char* typed;  // "" with Down to open, else typed first
    std::vector<int> keys;
    int highlight;
    const char* box;
  } cases[] = {
      {"Down opens an empty box", "", {kKeyDown}, 0, "rome"},
      {"Down, Down", "", {kKeyDown, kKeyDown}, 1, "bern"},
      {"Down, Down, Up", "", {kKeyDown, kKeyDown, kKeyUp}, 0, "rome"},
      {"Up above the first: what was typed", "", {kKeyDown, kKeyUp}, -1, ""},
      {"Up from none: the last", "", {kKeyDown, kKeyUp, kKeyUp}, 3, "bonn"},
      {"Down past the last: what was typed",
       "",
       {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown},
       -1,
       ""},
      {"typed, Down: the first match", "B", {kKeyDown}, 0, "bern"},
      {"typed, Down thrice", "B", {kKeyDown, kKeyDown, kKeyDown}, 2, "bonn"},
      {"typed, Down, Up: the typed text back", "B", {kKeyDown, kKeyUp}, -1, "B"},
      {"typed, Up: the last match", "B", {kKeyUp}, 2, "bonn"},
  };
  for (const auto& c : cases) {
    DropDownRig rig;
    if (*c.typed) rig.box.Type(c.typed);
    rig.Keys(c.keys);
    EXPECT_EQ(rig.view.highlight, c.highlight) << c.name;
    EXPECT_EQ(rig.drop_down.Highlighted(), c.highlight) << c.name;
    EXPECT_EQ(rig.box.text, c.box) << c.name;
    EXPECT_EQ(rig.view.first.size(), *c.typed ? 3u : 4u) << c.name;
  }
}

TEST(TermsDropDown, DownOnAClosedDropDownReopensItForTheText) {
  DropDownRig rig;
  rig.box.Type("ro");
  EXPECT_TRUE(rig.drop_down.Close());
  EXPECT_FALSE(rig.drop_down.Close());  // closed already
  EXPECT_FALSE(rig.view.shown);
  EXPECT_TRUE(rig.drop_down.OnKeyDown(kKeyDown));
  EXPECT_EQ(rig.view.first, Strings{"rome"});
  EXPECT_EQ(rig.box.text, "rome");
}

TEST(TermsDropDown, ChoosingAnEntryPutsItsTextInTheBoxAndCloses) {
  DropDownRig rig;
  rig.box.Type("be");
  EXPECT_FALSE(rig.drop_down.Choose(2));  // only two shown
  EXPECT_FALSE(rig.drop_down.Choose(-1));
  EXPECT_TRUE(rig.view.shown);
  EXPECT_TRUE(rig.drop_down.Choose(1));
  EXPECT_EQ(rig.box.text, "berlin");
  EXPECT_FALSE(rig.view.shown);
  EXPECT_FALSE(rig.drop_down.IsOpen());
}

TEST(TermsDropDown, SuggestionsFormASecondGroupBelowTheHistory) {
  DropDownRig rig;
  rig.box.Type("!w be");
  EXPECT_EQ(rig.heard, Strings{"!w be"});
  EXPECT_FALSE(rig.view.shown);  // no search kept starts so

  // Typed into: the suggestions show, even with no history above them.
  rig.Suggest({{"beta", "!w beta"}, {"bee", "!w bee"}});
  EXPECT_TRUE(rig.view.shown);
  EXPECT_TRUE(rig.view.first.empty());
  EXPECT_EQ(rig.view.second, (Strings{"beta", "bee"}));
  rig.Keys({kKeyDown, kKeyDown});
  EXPECT_EQ(rig.view.highlight, 1);
  EXPECT_EQ(rig.box.text, "!w bee");  // the fill, not the line shown
  EXPECT_EQ(rig.heard.size(), 1u);    // the drop-down's own texts are not the user's

  // New suggestions take the highlighted one away: the typed text comes back.
  rig.Suggest({{"best", "!w best"}});
  EXPECT_EQ(rig.view.second, Strings{"best"});
  EXPECT_EQ(rig.view.highlight, -1);
  EXPECT_EQ(rig.box.text, "!w be");

  // Typing shows the source's group as it stands: whether it still fits is the source's call.
  rig.box.Type("b");
  EXPECT_EQ(rig.view.first, (Strings{"bern", "berlin", "bonn"}));
  EXPECT_EQ(rig.view.second, Strings{"best"});
  rig.Suggest({});
  EXPECT_TRUE(rig.view.second.empty());
  rig.Suggest({{"b1", "b1"}, {"b2", "b2"}});
  rig.Keys({kKeyUp});
  EXPECT_EQ(rig.view.highlight, 4);
  EXPECT_EQ(rig.box.text, "b2");
}

TEST(TermsDropDown, SuggestionsWaitWhileTheUserIsNotInTheBox) {
  DropDownRig rig;
  rig.box.Type("b");
  rig.drop_down.Close();  // Esc, a search, the bar hidden
  rig.Suggest({{"late", "late"}});
  EXPECT_FALSE(rig.view.shown);
  // Down shows them with the history once more.
  rig.Keys({kKeyDown});
  EXPECT_EQ(rig.view.second, Strings{"late"});
}

TEST(TermsDropDown, AtMostEightSuggestions) {
  DropDownRig rig;
  rig.box.Type("x");
  std::vector<DropDownEntry> many;
  for (int i = 0; i < 10; ++i) many.push_back({std::to_string(i), std::to_string(i)});
  rig.Suggest(many);
  EXPECT_EQ(rig.view.second.size(), 8u);
}

}  // namespace
}  // namespace querlo
