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
    "Mute|||https://mute.example/?q=|1|---No suggestions\r\n"
    "One !o|||https://one.example/?q=|1|---Another source\r\n";

// A bar with suggestions on and Finder picked; a table builds one per row.
struct SuggestRig : BarRig {
  SuggestRig() {
    files.files[kLinkPath] = kSuggestLinks;
    suggest_table =
        suggest::SuggestTable({{"https://find.example/", "https://s.find.example/?q=|1|"},
                               {"https://wiki.example/", "https://s.wiki.example/|1|"},
                               {"https://one.example/", "https://s.one.example/?q=|1|"}});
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
    Reply(suggest_transport.started.back().first, terms, items);
  }
  void Reply(suggest::RequestId id, const std::string& terms, const Strings& items) {
    std::string body = "[\"" + terms + "\",[";
    for (std::size_t i = 0; i < items.size(); ++i) body += (i ? ",\"" : "\"") + items[i] + "\"";
    bar.OnSuggestAnswer(id, {suggest::FetchStatus::Answered, 200, body + "]]", ""});
  }
};

class BarSuggest : public ::testing::Test, protected SuggestRig {};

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

// What the drop-down shows is what the controller holds: an answer that repeats the list on
// show, or terms typed back to the ones it answers, leave that list in view.
TEST(BarSuggestList, TheListOnShowStaysWhileItAnswersTheTerms) {
  struct Step {
    const char* typed;
    bool answered;  // the timer runs out and the source answers {"cats", "catnip"}
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::size_t requests;
  } cases[] = {
      {"one more letter, the same answer", {{"ca", true}, {"cat", true}}, 2},
      {"typed back before the next request", {{"cat", true}, {"catx", false}, {"cat", false}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SuggestRig rig;
    for (const Step& step : c.steps) {
      rig.text.Type(step.typed);
      if (step.answered) rig.Answer(step.typed, {"cats", "catnip"});
    }
    rig.bar.OnSuggestTimer();  // a late tick asks nothing more
    EXPECT_TRUE(rig.drop_down.shown);
    EXPECT_EQ(rig.drop_down.second, (Strings{"cats", "catnip"}));
    EXPECT_EQ(rig.suggest_transport.started.size(), c.requests);
  }
}

// A pick replaces the terms around the keyword word that named the engine; any other `!` word
// went to the source with the terms and comes back in the suggestion.
TEST(BarSuggestList, APickKeepsTheWordThatNamedTheEngine) {
  const struct {
    const char* typed;
    const char* request;
    const char* suggestion;
    const char* picked;
  } cases[] = {
      {"!zz cat !o", "https://s.one.example/?q=%21zz%20cat", "!zz cat one", "!zz cat one !o"},
      {"!o cat !zz", "https://s.one.example/?q=cat%20%21zz", "cat !zz one", "!o cat !zz one"},
      {"!w cat", "https://s.wiki.example/cat", "cat one", "!w cat one"},
      {"cat !w", "https://s.wiki.example/cat", "cat one", "cat one !w"},
      {"cat !zz", "https://s.find.example/?q=cat%20%21zz", "cat !zz one", "cat !zz one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    SuggestRig rig;
    rig.text.Type(c.typed);
    rig.Answer("x", {c.suggestion});
    EXPECT_EQ(rig.suggest_transport.started.back().second, c.request);
    EXPECT_TRUE(rig.bar.OnTextKeyDown(kKeyDown));
    EXPECT_EQ(rig.text.text, c.picked);
  }
}

// Entries with control characters never reach the drop-down, nor the box.
TEST(BarSuggestList, EntriesWithControlsAreNotShown) {
  SuggestRig rig;
  rig.text.Type("cat");
  rig.Answer("cat", {"cat\\u0000nap", "cats", "cat\\nnip", "cat\\u0085", "catnip"});
  EXPECT_EQ(rig.drop_down.second, (Strings{"cats", "catnip"}));
}

// Switching suggestions off stops a request still waiting out its quiet time, and one in
// flight: nothing is sent after the switch, and nothing shown.
TEST(BarSuggestList, SwitchingOffStopsWhatWasAskedFor) {
  const struct {
    const char* name;
    bool in_flight;
  } cases[] = {{"waiting", false}, {"in flight", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SuggestRig rig;
    rig.history.Add("cat food");
    rig.text.Type("cats");
    rig.Answer("cats", {"cats one"});
    rig.text.Type("cat");
    if (c.in_flight) rig.bar.OnSuggestTimer();
    const std::size_t sent = rig.suggest_transport.started.size();
    rig.globals.suggest = false;
    rig.bar.OnSuggestSwitched();
    EXPECT_EQ(rig.suggest_timer.running_ms, 0);
    EXPECT_TRUE(rig.drop_down.second.empty());
    EXPECT_EQ(rig.drop_down.first, Strings{"cat food"});
    if (c.in_flight) {
      EXPECT_EQ(rig.suggest_transport.cancelled.back(), rig.suggest_transport.started.back().first);
    }
    rig.bar.OnSuggestTimer();  // a tick already queued
    rig.Reply(rig.suggest_transport.started.back().first, "cat", {"late"});
    EXPECT_EQ(rig.suggest_transport.started.size(), sent);
    EXPECT_TRUE(rig.drop_down.second.empty());
  }
}

}  // namespace
}  // namespace querlo
