// The global hotkeys: their texts as the settings hold them, their registration at start-up and
// release at unload, the once-only notice when one cannot be had, and what a press of the main
// one does (the selection hotkey's press: selection_test.cpp).
#include "tray/hotkey.h"

#include "tray_fakes.h"

namespace querlo::tray_test {
namespace {

constexpr unsigned kCtrlAlt = kModControl | kModAlt;

TEST(HotkeyParseTest, TextsPeopleWrite) {
  const struct {
    const char* text;
    unsigned modifiers;
    unsigned key;
  } kCases[] = {
      {"Ctrl+Alt+Space", kCtrlAlt, 0x20},
      {"Win+Shift+Q", kModWin | kModShift, 'Q'},
      {"Ctrl+F12", kModControl, 0x7B},
      {"alt+ctrl+space", kCtrlAlt, 0x20},  // any order, any case
      {"SHIFT+WIN+q", kModWin | kModShift, 'Q'},
      {" Ctrl + Alt + K ", kCtrlAlt, 'K'},  // blanks around the parts
      {"Control+Windows+7", kModControl | kModWin, '7'},
      {"Alt+F1", kModAlt, 0x70},
      {"Alt+F24", kModAlt, 0x87},
      {"Ctrl+Shift+Home", kModControl | kModShift, 0x24},
      {"Ctrl+End", kModControl, 0x23},
      {"Ctrl+PageUp", kModControl, 0x21},
      {"Ctrl+PgDn", kModControl, 0x22},
      {"Ctrl+Ins", kModControl, 0x2D},
      {"Ctrl+Delete", kModControl, 0x2E},
      {"Win+Left", kModWin, 0x25},
      {"Win+Up", kModWin, 0x26},
      {"Win+Right", kModWin, 0x27},
      {"Win+Down", kModWin, 0x28},
      {"Ctrl+0", kModControl, '0'},
      {"Q+Ctrl+Alt", kCtrlAlt, 'Q'},                     // the key first
      {"Ctrl+F5+Shift", kModControl | kModShift, 0x74},  // or between the modifiers
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::optional<Hotkey> hotkey = ParseHotkey(c.text);
    ASSERT_TRUE(hotkey);
    EXPECT_EQ(hotkey->modifiers, c.modifiers);
    EXPECT_EQ(hotkey->key, c.key);
  }
}

TEST(HotkeyParseTest, TextsThatAreNoHotkey) {
  for (const char* text : {"",
                           "Space",
                           "Q",
                           "F12",  // no modifier: every program's key
                           "Shift+Q",
                           "Shift+F5",  // Shift alone types or edits
                           "Ctrl+Alt",
                           "Ctrl+",
                           "+Q",  // no key, or an empty part
                           "Ctrl++Q",
                           "Q+Ctrl+W",  // two keys
                           "Ctrl+Q+Alt+Q",
                           "Ctrl+Ctrl+Q",  // a modifier twice
                           "Ctrl+QQ",
                           "Ctrl+F0",
                           "Ctrl+F25",
                           "Ctrl+F012",
                           "Ctrl+Esc",
                           "Ctrl+Alt+Spcae",
                           "Ctrl-Alt-Space",
                           "Ctrl+Alt+Space+",
                           "none"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseHotkey(text));
  }
}

TEST(HotkeyParseTest, WrittenBackInOneOrder) {
  for (const char* text :
       {"Ctrl+Alt+Space", "Ctrl+Alt+Shift+Win+F24", "Win+Q", "Alt+PageDown", "Ctrl+Delete"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(HotkeyText(*ParseHotkey(text)), text);
  }
  EXPECT_EQ(HotkeyText(*ParseHotkey("shift+win+pgup")), "Shift+Win+PageUp");
}

TEST(HotkeyChoiceTest, SettingTexts) {
  const Hotkey standard{kCtrlAlt, 0x20};
  const struct {
    const char* setting;
    std::optional<Hotkey> hotkey;
    bool unreadable;
  } kCases[] = {
      {"", standard, false},
      {"  ", standard, false},
      {"None", std::nullopt, false},
      {" none ", std::nullopt, false},
      {"Win+Shift+Q", Hotkey{kModWin | kModShift, 'Q'}, false},
      {"Ctrl+Alt+Spcae", standard, true},
      {"Q", standard, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    const HotkeyChoice choice = ChooseHotkey(c.setting);
    EXPECT_EQ(choice.hotkey, c.hotkey);
    EXPECT_EQ(choice.unreadable, c.unreadable);
  }
}

TEST(HotkeyNoticeTest, SaysWhichWhyAndWhereAndFitsTheBalloon) {
  const std::string where = "HKEY_CURRENT_USER\\Software\\Querlo\\System, value hotkey";
  const struct {
    const char* setting;
    HotkeyResult result;
    const char* title;
    std::string text;
  } kCases[] = {
      {"", HotkeyResult::Taken, "Querlo: hotkey not available",
       "Ctrl+Alt+Space is in use by another program, so Querlo has no hotkey.\nChange it in " +
           where + "\n(none: no hotkey)."},
      {"win+shift+q", HotkeyResult::Refused, "Querlo: hotkey not available",
       "Shift+Win+Q was not accepted by Windows, so Querlo has no hotkey.\nChange it in " + where +
           "\n(none: no hotkey)."},
      {"Ctrl+Alt+Spcae", HotkeyResult::Registered, "Querlo: hotkey not understood",
       "The hotkey \"Ctrl+Alt+Spcae\" is not understood; Querlo uses Ctrl+Alt+Space instead.\n"
       "Write it like Ctrl+Alt+Space in " +
           where + "."},
      {"Q", HotkeyResult::Taken, "Querlo: hotkey not understood",
       "The hotkey \"Q\" is not understood, and Ctrl+Alt+Space is in use by another program: "
       "Querlo has no hotkey.\nChange it in " +
           where + "\n(none: no hotkey)."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    const HotkeyNotice notice = MakeHotkeyNotice(c.setting, ChooseHotkey(c.setting), c.result);
    EXPECT_EQ(notice.title, c.title);
    EXPECT_EQ(notice.text, c.text);
  }
  // A long unreadable text is quoted in part, so that the registry value still fits.
  const std::string garbage(300, 'x');
  const HotkeyNotice notice =
      MakeHotkeyNotice(garbage, ChooseHotkey(garbage), HotkeyResult::Refused);
  EXPECT_NE(notice.text.find("\"" + std::string(40, 'x') + "...\""), std::string::npos);
  EXPECT_NE(notice.text.find(where), std::string::npos);
  EXPECT_LE(notice.text.size(), 255u);
  EXPECT_LE(notice.title.size(), 63u);
}

// The quoted part ends on a whole character: UTF-8 where Windows runs the program in UTF-8,
// the locale's legacy code page elsewhere.
TEST(HotkeyNoticeTest, CutsTheQuotedSettingBetweenCharacters) {
  const std::string x39(39, 'x');
  const struct {
    const char* name;
    std::string setting;
    std::string quoted;
  } kCases[] = {
      {"two-byte UTF-8 across the cut", x39 + "\u00e9\u00e9", x39},
      {"three-byte UTF-8 across the cut",
       "Strg+" + std::string(11, 'x') + "\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e",
       "Strg+" + std::string(11, 'x') + "\u65e5\u672c\u8a9e\u65e5\u672c\u8a9e\u65e5\u672c"},
      {"a whole character up to the cut", std::string(38, 'x') + "\u00e9\u00e9",
       std::string(38, 'x') + "\u00e9"},
      // Shift-JIS pairs (lead 0x93, trail 0xFA and 0x96): the second byte of a pair may look
      // like a lead or like ASCII, so only a cut after an ASCII byte is sure.
      {"legacy double-byte text", x39 + "\x93\xfa\x96\x7b", x39},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const HotkeyNotice notice =
        MakeHotkeyNotice(c.setting, ChooseHotkey(c.setting), HotkeyResult::Registered);
    EXPECT_NE(
        notice.text.find("\"" + c.quoted + (c.quoted.size() < c.setting.size() ? "...\"" : "\"")),
        std::string::npos)
        << notice.text;
  }
}

TEST(HotkeyKeysTest, TheKeysWaitedForBeforeTheCopy) {
  const struct {
    const char* text;
    std::vector<unsigned> keys;
  } kCases[] = {
      {"Ctrl+Alt+Shift+Space", {0x11, 0x12, 0x10, 0x20}},
      {"Win+Shift+Q", {0x10, 0x5B, 0x5C, 'Q'}},  // either Win key
      {"Alt+F1", {0x12, 0x70}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HotkeyKeys(*ParseHotkey(c.text)), c.keys);
  }
}

TEST(HotkeyNoticeTest, TheSelectionHotkeysNoticeNamesItsOwnValue) {
  const std::string where = "HKEY_CURRENT_USER\\Software\\Querlo\\System, value selection-hotkey";
  const struct {
    const char* setting;
    HotkeyResult result;
    const char* title;
    std::string text;
  } kCases[] = {
      {"", HotkeyResult::Taken, "Querlo: selection hotkey not available",
       "Ctrl+Alt+Shift+Space is in use by another program, so Querlo has no selection hotkey."
       "\nChange it in " +
           where + "\n(none: no selection hotkey)."},
      {"Ctrl+Alt+Shift+Spcae", HotkeyResult::Registered, "Querlo: selection hotkey not understood",
       "The selection hotkey \"Ctrl+Alt+Shift+Spcae\" is not understood; Querlo uses "
       "Ctrl+Alt+Shift+Space instead.\nWrite it like Ctrl+Alt+Shift+Space in " +
           where + "."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    const HotkeyNotice notice = MakeHotkeyNotice(
        c.setting, ChooseHotkey(c.setting, kSelectionHotkey), c.result, kSelectionHotkey);
    EXPECT_EQ(notice.title, c.title);
    EXPECT_EQ(notice.text, c.text);
  }
  // Its longer names leave less room for quoting a long unreadable text: the balloon's limit
  // holds all the same.
  const std::string garbage(300, 'x');
  const HotkeyNotice notice = MakeHotkeyNotice(garbage, ChooseHotkey(garbage, kSelectionHotkey),
                                               HotkeyResult::Taken, kSelectionHotkey);
  EXPECT_NE(notice.text.find("\"xxxxxxxxxxxxxxx"), std::string::npos) << notice.text;
  EXPECT_NE(notice.text.find("...\""), std::string::npos) << notice.text;
  EXPECT_NE(notice.text.find(where), std::string::npos);
  EXPECT_LE(notice.text.size(), 255u);
  EXPECT_LE(notice.title.size(), 63u);
}

class HotkeyTest : public TrayFixture {
 protected:
  // The selection hotkey is off unless a test names it: these tests are the main one's.
  void Start(const char* setting, HotkeyResult result = HotkeyResult::Registered,
             const char* selection = "none") {
    if (setting != nullptr) settings.values[{"System", "hotkey"}] = setting;
    if (selection != nullptr) settings.values[{"System", "selection-hotkey"}] = selection;
    ws.hotkey_result = result;
    AddFile(kDefaultPath);
    ASSERT_TRUE(tray.Main(false));
  }
};

TEST_F(HotkeyTest, RegisteredOnTheTrayWindowAfterTheLoadWithoutRepeat) {
  Start(nullptr);
  ASSERT_EQ(ws.hotkeys.size(), 1u);
  EXPECT_EQ(ws.hotkeys[0].window, window.handle);
  EXPECT_EQ(ws.hotkeys[0].id, kHotkeyId);
  EXPECT_EQ(ws.hotkeys[0].modifiers, kCtrlAlt | kModNoRepeat);
  EXPECT_EQ(ws.hotkeys[0].key, 0x20u);
  EXPECT_EQ(ws.calls.front(), "NotifyIcon");  // the icon first
  EXPECT_EQ(ws.calls.back(), "RegisterHotKey");
  EXPECT_TRUE(ws.balloons.empty());
  EXPECT_TRUE(tray.HotkeyRegistered());
  EXPECT_TRUE(settings.writes.empty());  // the default is not written back

  ws.calls.clear();
  tray.Unload();
  EXPECT_EQ(ws.calls, (std::vector<std::string>{"NotifyIcon", "WinHelp", "UnregisterHotKey"}));
  ASSERT_EQ(ws.unregistered.size(), 1u);
  EXPECT_EQ(ws.unregistered[0], std::make_pair(window.handle, kHotkeyId));
  tray.Unload();  // given back once
  EXPECT_EQ(ws.unregistered.size(), 1u);
}

// Windows before 7 refuses the no-repeat flag, with an error of its own rather than "taken":
// the hotkey is asked for again without the flag. "Taken" is final.
TEST_F(HotkeyTest, RefusedWithTheNoRepeatFlagIsAskedForAgainWithout) {
  constexpr unsigned kNoRepeat = kCtrlAlt | kModNoRepeat;
  using R = HotkeyResult;
  const struct {
    std::vector<R> answers;
    std::vector<unsigned> asked;  // the modifiers of each call
  } kCases[] = {
      {{R::Registered}, {kNoRepeat}},
      {{R::Taken}, {kNoRepeat}},
      {{R::Refused, R::Registered}, {kNoRepeat, kCtrlAlt}},
      {{R::Refused, R::Taken}, {kNoRepeat, kCtrlAlt}},
      {{R::Refused, R::Refused}, {kNoRepeat, kCtrlAlt}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.asked));
    fakes::FakeWindowSystem system;
    system.hotkey_results = c.answers;
    const R result = RegisterHotkey(system, window.handle, Hotkey{kCtrlAlt, 0x20});
    std::vector<unsigned> asked;
    for (const auto& call : system.hotkeys) {
      EXPECT_EQ(call.window, window.handle);
      EXPECT_EQ(call.id, kHotkeyId);
      EXPECT_EQ(call.key, 0x20u);
      asked.push_back(call.modifiers);
    }
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(result, c.answers.back());
  }
  // At start-up the answer without the flag decides, and nothing needs saying.
  ws.hotkey_results = {R::Refused, R::Registered};
  Start(nullptr);
  EXPECT_EQ(ws.hotkeys.size(), 2u);
  EXPECT_TRUE(tray.HotkeyRegistered());
  EXPECT_TRUE(ws.balloons.empty());
}

TEST_F(HotkeyTest, TheSettingChoosesAnother) {
  Start("Win+Shift+Q");
  ASSERT_EQ(ws.hotkeys.size(), 1u);
  EXPECT_EQ(ws.hotkeys[0].modifiers, kModWin | kModShift | kModNoRepeat);
  EXPECT_EQ(ws.hotkeys[0].key, static_cast<unsigned>('Q'));
}

TEST_F(HotkeyTest, NoneRegistersNothingAndSaysNothing) {
  Start("none");
  EXPECT_TRUE(ws.hotkeys.empty());
  EXPECT_TRUE(ws.balloons.empty());
  tray.Unload();
  EXPECT_TRUE(ws.unregistered.empty());
}

TEST_F(HotkeyTest, TheSelectionHotkeyBesideTheMainOne) {
  Start(nullptr, HotkeyResult::Registered, nullptr);
  ASSERT_EQ(ws.hotkeys.size(), 2u);
  EXPECT_EQ(ws.hotkeys[0].id, kHotkeyId);
  EXPECT_EQ(ws.hotkeys[1].window, window.handle);
  EXPECT_EQ(ws.hotkeys[1].id, kSelectionHotkeyId);
  EXPECT_EQ(ws.hotkeys[1].modifiers, kCtrlAlt | kModShift | kModNoRepeat);
  EXPECT_EQ(ws.hotkeys[1].key, 0x20u);
  EXPECT_TRUE(tray.SelectionHotkeyRegistered());
  EXPECT_TRUE(ws.balloons.empty());
  EXPECT_TRUE(settings.writes.empty());

  tray.Unload();
  EXPECT_EQ(ws.unregistered, (std::vector<std::pair<WindowHandle, int>>{
                                 {window.handle, kHotkeyId}, {window.handle, kSelectionHotkeyId}}));
  tray.Unload();
  EXPECT_EQ(ws.unregistered.size(), 2u);
}

TEST_F(HotkeyTest, TheSelectionHotkeysOwnSettingAndNone) {
  Start("none", HotkeyResult::Registered, "Win+C");
  ASSERT_EQ(ws.hotkeys.size(), 1u);
  EXPECT_EQ(ws.hotkeys[0].id, kSelectionHotkeyId);
  EXPECT_EQ(ws.hotkeys[0].modifiers, kModWin | kModNoRepeat);
  EXPECT_EQ(ws.hotkeys[0].key, static_cast<unsigned>('C'));

  TrayRig off;
  off.settings.values[{"System", "selection-hotkey"}] = " None ";
  off.AddFile(kDefaultPath);
  ASSERT_TRUE(off.tray.Main(false));
  EXPECT_EQ(off.ws.hotkeys.size(), 1u);  // the main one only
  EXPECT_FALSE(off.tray.SelectionHotkeyRegistered());
  off.clipboard.selection = "red wine";
  off.tray.OnSelectionHotkey();  // a WM_HOTKEY of no registered hotkey does nothing
  EXPECT_TRUE(off.clipboard.calls.empty());
  EXPECT_EQ(off.bar.loads, 0);
}

// One balloon at most, the main hotkey's first: a second would push it away unread.
TEST_F(HotkeyTest, OneBalloonForBothTheMainOnesFirst) {
  using R = HotkeyResult;
  const struct {
    const char* selection;
    std::vector<R> answers;  // main, then selection
    const char* title;       // of the one balloon; none when empty
  } kCases[] = {
      {"", {R::Registered, R::Taken}, "Querlo: selection hotkey not available"},
      {"", {R::Taken, R::Taken}, "Querlo: hotkey not available"},
      {"Ctrl+Shift+Spcae",
       {R::Registered, R::Registered},
       "Querlo: selection hotkey not understood"},
      {"", {R::Registered, R::Registered}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title);
    TrayRig rig;
    rig.settings.values[{"System", "selection-hotkey"}] = c.selection;
    rig.ws.hotkey_results = c.answers;
    rig.AddFile(kDefaultPath);
    ASSERT_TRUE(rig.tray.Main(false));
    if (*c.title == '\0') {
      EXPECT_TRUE(rig.ws.balloons.empty());
      continue;
    }
    ASSERT_EQ(rig.ws.balloons.size(), 1u);
    EXPECT_EQ(rig.ws.balloons[0].title, c.title);
    EXPECT_EQ(rig.tray.SelectionHotkeyRegistered(), c.answers[1] == R::Registered);
  }
}

struct NoticeCase {
  const char* setting;
  HotkeyResult result;
  const char* title;
};

class HotkeyNoticeAtStartTest : public HotkeyTest,
                                public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(HotkeyNoticeAtStartTest, SaidOnceFromTheIconAndStartUpGoesOn) {
  Start(GetParam().setting, GetParam().result);
  EXPECT_TRUE(ui.messages.empty());  // no modal box
  ASSERT_EQ(ws.balloons.size(), 1u);
  EXPECT_EQ(ws.balloons[0].window, window.handle);
  EXPECT_EQ(ws.balloons[0].id, kTrayIconId);
  EXPECT_EQ(ws.balloons[0].title, GetParam().title);
  EXPECT_EQ(ws.calls.back(), "ShowBalloon");
  EXPECT_EQ(tray.HotkeyRegistered(), GetParam().result == HotkeyResult::Registered);
  // The icon's registration keeps its own values.
  EXPECT_EQ(tray.NotifyData().flags, kTrayIconFlags);
  // Nothing says it again: the notification area coming back re-adds only the icon.
  tray.OnTaskbarCreated();
  tray.OnNotify(kLeftButtonDown);
  EXPECT_EQ(ws.balloons.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HotkeyNoticeAtStartTest,
                         ::testing::Values(NoticeCase{"", HotkeyResult::Taken,
                                                      "Querlo: hotkey not available"},
                                           NoticeCase{"Ctrl+Alt+Spcae", HotkeyResult::Registered,
                                                      "Querlo: hotkey not understood"}));

class HotkeyPressTest : public HotkeyTest {
 protected:
  void SetUp() override { Start(nullptr); }
};

TEST_F(HotkeyPressTest, LoadsShowsActivatesThenHides) {
  tray.OnHotkey();  // not loaded: as the first left click, then made active
  EXPECT_TRUE(globals.query_loaded);
  EXPECT_EQ(bar.events, (std::vector<std::string>{"load", "show", "repaint", "activate"}));
  EXPECT_TRUE(bar.active);

  bar.events.clear();
  tray.OnHotkey();  // shown and active: hidden
  EXPECT_EQ(bar.events, (std::vector<std::string>{"hide"}));

  bar.events.clear();
  tray.OnHotkey();  // hidden: shown and made active
  EXPECT_EQ(bar.events, (std::vector<std::string>{"show", "repaint", "activate"}));

  bar.events.clear();
  bar.active = false;  // the user went to another window
  tray.OnHotkey();
  EXPECT_EQ(bar.events, (std::vector<std::string>{"activate"}));
  EXPECT_TRUE(bar.visible);
  EXPECT_EQ(bar.loads, 1);
}

TEST_F(HotkeyPressTest, AfterARightClickLoadedTheBarItCountsAsTheFirstLeftClick) {
  tray.OnNotify(kRightButtonDown);
  bar.active = false;
  bar.events.clear();
  tray.OnHotkey();
  EXPECT_TRUE(globals.query_loaded);
  EXPECT_EQ(bar.events, (std::vector<std::string>{"show", "repaint", "activate"}));
  EXPECT_EQ(bar.loads, 1);
}

TEST_F(HotkeyPressTest, DroppedWhileTheMenuOrACommandRuns) {
  tray.OnHotkey();  // loaded and shown
  bar.events.clear();
  window.on_popup = [this](const MenuState&) {
    tray.OnHotkey();
    return std::optional<MenuItem>(MenuItem::About);
  };
  about.while_open = [this] { tray.OnHotkey(); };
  tray.OnNotify(kRightButtonDown);
  EXPECT_EQ(about.shown, 1);
  EXPECT_EQ(bar.events, std::vector<std::string>{});
  EXPECT_FALSE(tray.Busy());
  tray.OnHotkey();  // and works again afterwards
  EXPECT_EQ(bar.events, (std::vector<std::string>{"hide"}));
}

}  // namespace
}  // namespace querlo::tray_test
