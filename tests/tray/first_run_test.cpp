// The first-run word: its text, which balloon a start shows, and that it is said once.
#include <optional>
#include <string>
#include <vector>

#include "tray/first_run.h"
#include "tray_fakes.h"

namespace querlo::tray_test {
namespace {

// The second number is a Windows virtual-key code: 0x20 is Space and 0x78 is F9, which the
// balloon's text spells out as "Win+F9".
constexpr Hotkey kCtrlAltSpace{kModControl | kModAlt, 0x20};
constexpr Hotkey kCtrlAltShiftSpace{kModControl | kModAlt | kModShift, 0x20};
constexpr Hotkey kWinF9{kModWin, 0x78};

TEST(FirstRunRule, TheOneBalloonOfAStart) {
  // A failure's title and text must come through unchanged, so the cases below compare against
  // these very strings.
  const HotkeyNotice taken{"Querlo: hotkey not available", "Ctrl+Alt+Space is in use"};
  struct Case {
    const char* name;
    bool first_run;
    std::optional<HotkeyNotice> failure;
    // A missing main hotkey turns "opens the search bar" into "Click this icon"; a missing
    // selection hotkey drops its half of the sentence.
    std::optional<Hotkey> main, selection;  // as registered; nothing: none
    std::optional<std::string> text;        // nothing: no balloon
    // Not compared when text is nothing, since the loop moves on before it gets there.
    BalloonIcon icon;
  };
  const Case cases[] = {
      {"both hotkeys", true, std::nullopt, kCtrlAltSpace, kCtrlAltShiftSpace,
       "Querlo is ready. Ctrl+Alt+Space opens the search bar; Ctrl+Alt+Shift+Space searches the "
       "selected text. Right-click this icon for Settings.",
       BalloonIcon::Information},
      {"other keys", true, std::nullopt, kWinF9, kCtrlAltSpace,
       "Querlo is ready. Win+F9 opens the search bar; Ctrl+Alt+Space searches the selected "
       "text. Right-click this icon for Settings.",
       BalloonIcon::Information},
      {"no selection hotkey", true, std::nullopt, kCtrlAltSpace, std::nullopt,
       "Querlo is ready. Ctrl+Alt+Space opens the search bar. Right-click this icon for "
       "Settings.",
       BalloonIcon::Information},
      {"no main hotkey", true, std::nullopt, std::nullopt, kCtrlAltShiftSpace,
       "Querlo is ready. Click this icon to open the search bar; Ctrl+Alt+Shift+Space searches "
       "the selected text. Right-click this icon for Settings.",
       BalloonIcon::Information},
      {"neither", true, std::nullopt, std::nullopt, std::nullopt,
       "Querlo is ready. Click this icon to open the search bar. Right-click this icon for "
       "Settings.",
       BalloonIcon::Information},
      {"a failure on the first run", true, taken, kCtrlAltSpace, kCtrlAltShiftSpace,
       "Ctrl+Alt+Space is in use", BalloonIcon::Warning},
      {"a failure later", false, taken, std::nullopt, kCtrlAltShiftSpace,
       "Ctrl+Alt+Space is in use", BalloonIcon::Warning},
      {"a later start", false, std::nullopt, kCtrlAltSpace, kCtrlAltShiftSpace, std::nullopt,
       BalloonIcon::Information},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<StartBalloon> balloon =
        ChooseStartBalloon(c.first_run, c.failure, c.main, c.selection);
    // Ends the whole test on a mismatch, because the lines below dereference both; once the two
    // agree, testing balloon alone covers c.text as well.
    ASSERT_EQ(balloon.has_value(), c.text.has_value());
    if (!balloon) continue;
    EXPECT_EQ(balloon->text, *c.text);
    // Counted in bytes: 255 and the closing NUL fill the 256 places Windows gives a balloon's
    // text.
    EXPECT_LE(balloon->text.size(), 255u);  // the balloon's field
    EXPECT_EQ(balloon->icon, c.icon);
    // False for a failure even on the first run: the failure has taken the one balloon, so the
    // word must not count as said.
    EXPECT_EQ(balloon->first_run_word, !c.failure);
    EXPECT_EQ(balloon->title, c.failure ? c.failure->title : std::string(kFirstRunTitle));
  }
}

TEST_F(TrayFixture, TheFirstStartSaysTheWordOnceFromTheIcon) {
  // Must be set before Main, which decides during the start whether the word is owed.
  first_run.present = false;
  AddFile(kDefaultPath);
  ASSERT_TRUE(tray.Main(false));

  ASSERT_EQ(ws.balloons.size(), 1u);
  EXPECT_EQ(ws.balloons[0].window, window.handle);
  EXPECT_EQ(ws.balloons[0].id, kTrayIconId);
  EXPECT_EQ(ws.balloons[0].title, kFirstRunTitle);
  EXPECT_EQ(ws.balloons[0].text, FirstRunText(kCtrlAltSpace, kCtrlAltShiftSpace));
  // The mark is first made as False and then set to True, so a start that ended between the two
  // would still owe the word.
  EXPECT_EQ(settings.writes, (std::vector<std::string>{"System/first-run-done=False",
                                                       "System/first-run-done=True"}));

  TrayRig again;  // the next start, with the settings as they were left
  // The rigs share nothing, so this copy alone carries the True mark over; filling values directly
  // leaves writes empty for the check below.
  again.settings.values = settings.values;
  again.AddFile(kDefaultPath);
  ASSERT_TRUE(again.tray.Main(false));
  EXPECT_TRUE(again.ws.balloons.empty());
  EXPECT_TRUE(again.settings.writes.empty());
}

// The start's own writes (here the link file picked in the chooser) make the older mark, the
// key; the word stays owed all the same, and comes at the next start.
TEST_F(TrayFixture, AFailedHotkeyOnTheFirstRunIsSaidInsteadAndTheWordComesNextTime) {
  first_run.present = false;
  ws.dialog_ok = true;
  // The default file is not added in this test, so the start has to ask and gets this path.
  ws.dialog_path = "E:\\Picked.txt";
  AddFile("E:\\Picked.txt");
  // Answers are used in the order of asking, main hotkey first: the main one is registered and the
  // selection one is taken.
  ws.hotkey_results = {HotkeyResult::Registered, HotkeyResult::Taken};
  ASSERT_TRUE(tray.Main(false));

  ASSERT_EQ(ws.balloons.size(), 1u);
  EXPECT_EQ(ws.balloons[0].title, "Querlo: selection hotkey not available");
  EXPECT_EQ(ws.balloons[0].icon, BalloonIcon::Warning);
  // False has to come before the Links write. That write makes the key, and a key without a mark
  // reads as a user who has had the word. No True follows, as the failure was shown instead.
  EXPECT_EQ(settings.writes, (std::vector<std::string>{"System/first-run-done=False",
                                                       "System/Links=E:\\Picked.txt"}));

  TrayRig again;
  again.first_run.present = false;  // the fake's key follows the settings: there, as they are
  again.settings.values = settings.values;
  again.AddFile("E:\\Picked.txt");
  ASSERT_TRUE(again.tray.Main(false));
  ASSERT_EQ(again.ws.balloons.size(), 1u);
  EXPECT_EQ(again.ws.balloons[0].title, kFirstRunTitle);
  // The mark is already there as False, so it is not made again; only the change to True is
  // written.
  EXPECT_EQ(again.settings.writes, std::vector<std::string>{"System/first-run-done=True"});
}

TEST(FirstRunMarkRule, WhichStartsOweTheWord) {
  struct Case {
    const char* name;
    bool older_mark;   // the program's key was there
    const char* mark;  // System/first-run-done; null: none
    bool owed;
    // Only the start that finds neither key nor mark writes, and it writes False: deciding that
    // the word is owed does not yet mark it as said.
    std::vector<std::string> writes;
  };
  const Case cases[] = {
      {"a first start", false, nullptr, true, {"System/first-run-done=False"}},
      {"an older version's user, who has had the word", true, nullptr, false, {}},
      {"owed", true, "False", true, {}},
      {"owed, in the settings' own spelling", true, "0", true, {}},
      {"said", true, "True", false, {}},
      {"no Boolean: said", true, "later", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakeSettings settings;
    // A null mark leaves the value absent, which differs from an unreadable one: without the key,
    // absent means owed, while "later" means said.
    if (c.mark != nullptr) settings.values[{"System", kFirstRunDoneKey}] = c.mark;
    // From here on, writes holds only what FirstRunOwed does.
    settings.writes.clear();
    FakeFirstRunMark older(settings);
    older.present = c.older_mark;
    EXPECT_EQ(FirstRunOwed(settings, older), c.owed);
    EXPECT_EQ(settings.writes, c.writes);
  }
}

}  // namespace
}  // namespace querlo::tray_test
