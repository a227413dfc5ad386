// Suggestions in the bar: which engine they are asked of, that nothing is asked with the
// setting off, and that a picked suggestion is searched with the keyword word kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bar_fixture.h"

namespace querlo {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kSuggestLinks =
    "Web\r\n"
    "Finder|||https://find.example/?q=|1|---General search\r\n"
    "Wiki !w|||https://wiki.example/?search=|1|---Encyclopedia\r\n"
    "Mute|||https://mute.example/?q=|1|---No suggestions\r\n";

class BarSuggest : public BarTest {
 protected:
  void SetUp() override {
    files.files[kLinkPath] = kSuggestLinks;
    suggest_table =
        suggest::SuggestTable({{"https://find.example/", "https://s.find.example/?q=|1|"},
                               {"https://wiki.example/", "https://s.wiki.example/|1|"}});
    globals.suggest = true;
    LoadPlain();
    combo.UserPick(1);  // opens Web
    combo.UserPick(1);  // Finder
  }
  // The timer runs out, and the request started answers with `items`.
  void Answer(const std::string& terms, const Strings& items) {
    ASSERT_GT(suggest_timer.running_ms, 0);
    bar.OnSuggestTimer();
    ASSERT_FALSE(suggest_transport.started.empty());
    std::string body = "[\"" + terms + "\",[";
    for (std::size_t i = 0; i < items.size(); ++i) body += (i ? ",\"" : "\"") + items[i] + "\"";
    bar.OnSuggestAnswer(suggest_transport.started.back().first,
                        {suggest::FetchStatus::Answered, 200, body + "]]", ""});
  }
};

TEST_F(BarSuggest, TheEngineSearchedIsAskedAndItsSuggestionsShowBelowTheHistory) {
  history.Add("zoo");
  text.Type("z\xC3\xBCr");
  EXPECT_EQ(suggest_timer.running_ms, 150);
  Answer("z\xC3\xBCr", {"z\xC3\xBCrich", "z\xC3\xBCrichsee"});
  EXPECT_EQ(suggest_transport.started.back().second, "https://s.find.example/?q=z%C3%BCr");
  EXPECT_TRUE(drop_down.shown);
  EXPECT_EQ(drop_down.second, (Strings{"z\xC3\xBCrich", "z\xC3\xBCrichsee"}));
}

// The keyword's engine is the source, the word is not sent, and a pick keeps it in place. One
// reading of the link file serves the suggestions and the label alike.
TEST_F(BarSuggest, AKeywordNamesTheSourceAndStaysWhereItWasTyped) {
  const int reads = files.reads;
  text.Type("!w z\xC3\xBCr");
  EXPECT_EQ(files.reads, reads + 1);
  EXPECT_EQ(label.text, "Wiki (Web)");
  Answer("z\xC3\xBCr", {"z\xC3\xBCrich"});
  EXPECT_EQ(suggest_transport.started.back().second, "https://s.wiki.example/z%C3%BCr");
  EXPECT_TRUE(bar.OnTextKeyDown(kKeyDown));
  EXPECT_EQ(text.text, "!w z\xC3\xBCrich");
  bar.OnGoClick();
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].second, "https://wiki.example/?search=z\xC3\xBCrich");
  EXPECT_EQ(history.Entries(), Strings{"!w z\xC3\xBCrich"});
}

TEST_F(BarSuggest, NothingIsAskedWithTheSettingOffOrWithoutAnAddress) {
  struct Case {
    const char* name;
    bool on;
    int pick;  // the engine selected
    const char* typed;
  };
  const Case cases[] = {
      {"setting off", false, 1, "cats"},
      {"engine without an address", true, 3, "cats"},
      {"blank terms", true, 1, "  "},
  };
  for (const Case& c : cases) {
    globals.suggest = c.on;
    combo.UserPick(c.pick);
    text.Type(c.typed);
    EXPECT_EQ(suggest_timer.running_ms, 0) << c.name;
    EXPECT_TRUE(suggest_transport.started.empty()) << c.name;
  }
}

// A newer keystroke cancels the request in flight; its answer, arriving late, is not shown.
TEST_F(BarSuggest, ALateAnswerIsDropped) {
  text.Type("ca");
  bar.OnSuggestTimer();
  ASSERT_EQ(suggest_transport.started.size(), 1u);
  const suggest::RequestId old = suggest_transport.started[0].first;
  text.Type("cat");
  EXPECT_EQ(suggest_transport.cancelled, std::vector<suggest::RequestId>{old});
  bar.OnSuggestAnswer(old, {suggest::FetchStatus::Answered, 200, "[\"ca\",[\"cab\"]]", ""});
  EXPECT_TRUE(drop_down.second.empty());
}

TEST_F(BarSuggest, HidingTheBarDropsTheRequest) {
  text.Type("cats");
  bar.OnSuggestTimer();
  bar.OnFormHidden();
  EXPECT_EQ(suggest_transport.cancelled.size(), 1u);
  EXPECT_EQ(suggest_timer.running_ms, 0);
}

}  // namespace
}  // namespace querlo
