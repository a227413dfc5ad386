// Terms from the command line: how the arguments become terms, which messages the running
// Querlo takes, and what it does with the terms it took, busy or not.
#include "tray/hand_over.h"

#include "tray_fakes.h"

namespace querlo::tray_test {
namespace {

TEST(HandOverTest, ArgumentsJoinedByOneBlank) {
  const struct Case {
    std::vector<std::string> arguments;
    const char* terms;
  } kCases[] = {
      {{}, ""},
      {{"!w", "einstein"}, "!w einstein"},
      {{"!w einstein"}, "!w einstein"},  // quoted: one argument, the same terms
      {{"\"quoted phrase\"", "!g"}, "\"quoted phrase\" !g"},
      {{"", "red", "", "wine", ""}, "red wine"},  // "" adds nothing
      {{""}, ""},
      {{"red  wine"}, "red  wine"},  // inside an argument, as given
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.terms);
    EXPECT_EQ(JoinArguments(c.arguments), c.terms);
  }
}

TEST(HandOverTest, OnlyOurMessageWithTermsIsTaken) {
  const std::string longest(kMaxHandOverBytes, 'x');
  const struct Case {
    const char* name;
    std::uint64_t data;
    std::string bytes;
    std::optional<std::string> terms;
  } kCases[] = {
      {"terms", kHandOverData, "!w einstein", "!w einstein"},
      {"UTF-8", kHandOverData, "z\u00fcrich \u65e5\u672c", "z\u00fcrich \u65e5\u672c"},
      {"32 KiB", kHandOverData, longest, longest},
      {"another program's dwData", kHandOverData + 1, "!w einstein", std::nullopt},
      {"ours in the low half only", kHandOverData | (std::uint64_t{1} << 32), "!w einstein",
       std::nullopt},
      {"over 32 KiB", kHandOverData, longest + "x", std::nullopt},
      {"empty", kHandOverData, "", std::nullopt},
      {"a NUL inside", kHandOverData, std::string("a\0b", 3), std::nullopt},
      {"not UTF-8", kHandOverData, "caf\xe9", std::nullopt},
      {"blanks", kHandOverData, " \u00a0 ", std::nullopt},
      {"a control character", kHandOverData, "red\twine", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadHandOver(c.data, c.bytes), c.terms);
  }
}

// Refused as the bar's one line of terms would refuse them: the new process says why and ends
// with status 1, and the running Querlo does not take them from another program either.
TEST(HandOverTest, BlankTermsAndControlCharactersAreRefused) {
  const char* const kBlank =
      "the terms are blank; give words to search, or none for an ordinary start.";
  const char* const kControl =
      "the terms hold a control character (a tab, a line break or another of U+0000 to U+001F, "
      "or DEL), which a search does not take.";
  const struct Case {
    const char* name;
    std::string terms;
    const char* refusal;  // none: taken
  } kCases[] = {
      {"words", "!w einstein", nullptr},
      {"a blank inside", "red wine", nullptr},
      {"UTF-8 beyond ASCII, C1 range left to the bar", "z\u00fcrich \xC2\x85x", nullptr},
      {"zero-width characters are no blanks", "\u200B\u200D", nullptr},
      {"empty", "", kBlank},
      {"one blank", " ", kBlank},
      {"no-break, ideographic and separator spaces", "\u00a0\u3000\u2028\u2029", kBlank},
      {"a tab among blanks is blank all the same", " \t ", kBlank},
      {"a tab", "red\twine", kControl},
      {"a line break", "red\r\nwine", kControl},
      {"an escape", "\x1b[31m", kControl},
      {"a NUL", std::string("a\0b", 3), kControl},
      {"DEL", "red\x7f", kControl},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> refusal = RefuseTerms(c.terms);
    EXPECT_EQ(refusal.value_or("taken"), c.refusal ? c.refusal : "taken");
  }
}

class TermsTest : public TrayFixture {
 protected:
  void SetUp() override { StartWithDefault(); }
};

TEST_F(TermsTest, AKeywordOrAnEngineSearchesAtOnceElseTheUserPicks) {
  bar.searches = true;
  tray.SearchTerms("!w einstein");  // the first use loads the bar, as a first left click
  EXPECT_EQ(bar.events,
            (std::vector<std::string>{"load", "show", "repaint", "search !w einstein"}));
  EXPECT_TRUE(globals.query_loaded);

  bar.events.clear();
  bar.searches = false;
  tray.SearchTerms("einstein");  // no engine to search with: the bar, ready for the pick
  EXPECT_EQ(bar.events, (std::vector<std::string>{"show", "repaint", "search einstein", "activate",
                                                  "terms einstein"}));
  EXPECT_EQ(bar.loads, 1);
  EXPECT_FALSE(tray.Busy());
}

TEST_F(TermsTest, OfferedTermsRunOnceAndOneOfferAtATime) {
  bar.searches = true;
  ASSERT_TRUE(tray.OfferTerms("first"));
  EXPECT_FALSE(tray.OfferTerms("second")) << "the first has not run yet";
  EXPECT_TRUE(bar.events.empty()) << "taken, not run: the sender is answered at once";
  tray.RunOfferedTerms();
  EXPECT_EQ(bar.events.back(), "search first");
  bar.events.clear();
  tray.RunOfferedTerms();  // a second posting finds nothing
  EXPECT_TRUE(bar.events.empty());
  EXPECT_TRUE(tray.OfferTerms("second"));
}

// Refused while the menu or a dialog of it is up: the sender offers them again. Taken just
// before the tray got busy, they run once it is no longer.
TEST_F(TermsTest, RefusedWhileBusyAndRunWhenTheBusyHandlerEnds) {
  bar.searches = true;
  bool refused_in_menu = false;
  window.on_popup = [&](const MenuState&) {
    refused_in_menu = !tray.OfferTerms("in the menu");
    return std::optional<MenuItem>();
  };
  tray.OnNotify(kRightButtonDown);
  EXPECT_TRUE(refused_in_menu);

  ASSERT_TRUE(tray.OfferTerms("before the menu"));
  window.on_popup = [&](const MenuState&) {
    tray.RunOfferedTerms();  // the posted message, dispatched by the menu's loop
    EXPECT_NE(bar.events.back(), "search before the menu") << "nothing runs inside the menu";
    return std::optional<MenuItem>();
  };
  tray.OnNotify(kRightButtonDown);
  EXPECT_EQ(bar.events.back(), "search before the menu");
}

}  // namespace
}  // namespace querlo::tray_test
