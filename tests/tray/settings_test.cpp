// The Settings window: the hotkey rules OK checks, the start-at-sign-in box against the Run and
// StartupApproved values, and what OK applies (and Cancel does not) once the window closes.
#include <cctype>
#include <iterator>
#include <string>

#include "tray/settings_controller.h"

#include "tray/tray_menu.h"
#include "tray_fakes.h"

namespace querlo::tray_test {
namespace {

constexpr unsigned kCtrl = kRecorderControl << 8, kAlt = kRecorderAlt << 8;
constexpr unsigned kShift = kRecorderShift << 8, kExtended = kRecorderExtended << 8;

HotkeyField Recorded(unsigned word) {
  return HotkeyField{false, word, ""};
}
const HotkeyField kNone{true, 0, ""};
const HotkeyField kEmpty{false, 0, ""};

TEST(SettingsHotkeyRulesTest, RefusedAtOkUnderTheFieldThatBreaksThem) {
  const struct Case {
    const char* name;
    HotkeyField main, selection;
    std::optional<std::size_t> field;  // nothing: accepted
    HotkeyRule rule;
  } kCases[] = {
      {"both fine", Recorded(kCtrl | kAlt | 'Q'), Recorded(kCtrl | kAlt | 'W'), {}, {}},
      {"both none", kNone, kNone, {}, {}},
      {"navigation key", Recorded(kCtrl | kExtended | 0x24), kNone, {}, {}},
      {"F24", Recorded(kAlt | 0x87), kNone, {}, {}},
      {"kept Win hotkey", HotkeyField{false, 0, "Win+Shift+Q"}, kNone, {}, {}},
      {"kept but recorded over", HotkeyField{false, kShift | 'Q', "Win+Shift+Q"}, kNone, 0,
       HotkeyRule::Modifier},
      {"nothing recorded", kEmpty, kNone, 0, HotkeyRule::Pressed},
      {"Shift alone", Recorded(kShift | 'Q'), kNone, 0, HotkeyRule::Modifier},
      {"a bare key", Recorded(0x70), kNone, 0, HotkeyRule::Modifier},
      {"a key not listed", Recorded(kCtrl | 0xBA), kNone, 0, HotkeyRule::Key},
      {"a number-pad key", Recorded(kCtrl | kAlt | 0x61), kNone, 0, HotkeyRule::Key},
      {"Esc", Recorded(kCtrl | 0x1B), kNone, 0, HotkeyRule::Key},
      {"selection empty", kNone, kEmpty, 1, HotkeyRule::Pressed},
      {"selection Shift alone", kNone, Recorded(kShift | 'Q'), 1, HotkeyRule::Modifier},
      {"the same twice", Recorded(kCtrl | kAlt | 'Q'), Recorded(kCtrl | kAlt | 'Q'), 1,
       HotkeyRule::Different},
      {"the same, one extended", Recorded(kCtrl | 0x24), Recorded(kCtrl | kExtended | 0x24), 1,
       HotkeyRule::Different},
      {"the hotkey's field first", Recorded(kShift | 'Q'), kEmpty, 0, HotkeyRule::Modifier},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<BrokenRule> broken = CheckHotkeys({c.main, c.selection});
    ASSERT_EQ(broken.has_value(), c.field.has_value());
    if (!broken) continue;
    EXPECT_EQ(broken->field, *c.field);
    EXPECT_EQ(broken->rule, c.rule);
  }
}

TEST(SettingsHotkeyRulesTest, RecorderWordsAndHotkeys) {
  const struct Case {
    const char* text;
    unsigned word;  // 0: the recorder cannot show it
  } kCases[] = {
      {"Ctrl+Alt+Space", kCtrl | kAlt | 0x20},
      {"Ctrl+Alt+Shift+Space", kCtrl | kAlt | kShift | 0x20},
      {"Ctrl+Home", kCtrl | kExtended | 0x24},  // or the recorder says "Num 7"
      {"Alt+Delete", kAlt | kExtended | 0x2E},
      {"Ctrl+F12", kCtrl | 0x7B},
      {"Win+Shift+Q", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Hotkey hotkey = *ParseHotkey(c.text);
    EXPECT_EQ(RecorderWord(hotkey), c.word);
    if (c.word != 0) {
      EXPECT_EQ(HotkeyOfRecorder(c.word), hotkey);
    }
  }
  EXPECT_FALSE(HotkeyOfRecorder(0));
}

constexpr const char* kProgram = "C:\\Program Files\\Querlo\\querlo.exe";

StartupBytes Bytes(std::initializer_list<unsigned char> bytes) {
  return StartupBytes(bytes);
}
const StartupBytes kDisabled = Bytes({3, 0, 0, 0, 0x10, 0x2A, 0x7C, 0x51, 0x3E, 0xD5, 0xDA, 1});
const StartupBytes kStampOnly = Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});

TEST(StartupEntryTest, TheBoxAndWhatCheckingItWrites) {
  const struct Case {
    const char* name;
    std::optional<std::string> run;
    std::optional<StartupBytes> approved;
    bool checked;
    std::string other;
    bool enables;  // checking writes the enabled mark
  } kCases[] = {
      {"absent", {}, {}, false, "", false},
      {"this path, quoted", "\"C:\\Program Files\\Querlo\\querlo.exe\"", {}, true, "", false},
      {"this path, not quoted", "C:\\Program Files\\Querlo\\querlo.exe ", {}, true, "", false},
      {"this path in other case", "\"c:\\program files\\QUERLO\\Querlo.EXE\"", {}, true, "", false},
      {"quoted, with an argument",
       "\"C:\\Program Files\\Querlo\\querlo.exe\" /x",
       {},
       true,
       "",
       false},
      {"another path", "\"D:\\Old\\querlo.exe\"", {}, false, "D:\\Old\\querlo.exe", false},
      {"another, not quoted", "D:\\Old\\querlo.exe", {}, false, "D:\\Old\\querlo.exe", false},
      {"empty", "", {}, false, "", false},
      {"enabled", "\"C:\\Program Files\\Querlo\\querlo.exe\"", EnabledMark(), true, "", false},
      {"disabled with a stamp", "\"C:\\Program Files\\Querlo\\querlo.exe\"", kDisabled, false, "",
       true},
      {"a stamp is what disables", "\"C:\\Program Files\\Querlo\\querlo.exe\"", kStampOnly, false,
       "", true},
      {"odd first byte, no stamp", "\"C:\\Program Files\\Querlo\\querlo.exe\"",
       Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true, "", false},
      {"malformed: short", "\"C:\\Program Files\\Querlo\\querlo.exe\"", Bytes({3, 1, 1, 1, 1}),
       true, "", false},
      {"malformed: long", "\"C:\\Program Files\\Querlo\\querlo.exe\"",
       Bytes({3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), true, "", false},
      {"malformed: empty", "\"C:\\Program Files\\Querlo\\querlo.exe\"", StartupBytes(), true, "",
       false},
      {"disabled, another path", "\"D:\\Old\\querlo.exe\"", kDisabled, false, "D:\\Old\\querlo.exe",
       true},
      {"disabled, no Run value", {}, kDisabled, false, "", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const StartupValues values{c.run, c.approved};
    const StartupBox box = StartupBoxOf(values, kProgram);
    EXPECT_EQ(box.checked, c.checked);
    EXPECT_EQ(box.other, c.other);

    const StartupWrites check = StartupWritesFor(values, kProgram, true);
    EXPECT_EQ(check.run, std::string("\"") + kProgram + "\"");
    EXPECT_EQ(check.approved.has_value(), c.enables);
    if (check.approved) {
      EXPECT_EQ(*check.approved, Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
    EXPECT_FALSE(check.remove);

    const StartupWrites uncheck = StartupWritesFor(values, kProgram, false);
    EXPECT_TRUE(uncheck.remove);
    EXPECT_FALSE(uncheck.run);
    EXPECT_FALSE(uncheck.approved);
    // What checking wrote reads back as a checked box.
    FakeStartup registry;
    registry.program = kProgram;
    registry.values = values;
    ApplyStartup(registry, true);
    EXPECT_TRUE(StartupBoxOf(registry.values, kProgram).checked);
  }
}

// A running tray with the hotkeys in force, for Settings to open on.
struct SettingsRig : TrayRig {
  SettingsRig() {
    settings.values[{"System", "hotkey"}] = "Ctrl+Alt+Space";
    StartWithDefault();
    history.Load();
    ws.hotkeys.clear();
  }

  // Opens Settings from the menu; `user` fills the form and presses OK (true) or Cancel.
  void OpenSettings(const std::function<bool(SettingsForm&)>& user) {
    settings_box.on_open = [&, user](SettingsController& controller) {
      SettingsForm form = controller.Initial();
      if (user(form)) refusal = controller.Ok(form);
    };
    Choose(MenuItem::Settings);
  }

  std::optional<SettingsRefusal> refusal;
};

class SettingsTest : public ::testing::Test, protected SettingsRig {};

TEST(SettingsOkTest, WritesWhatChangedInTheTextPeopleWrite) {
  const struct Case {
    const char* name;
    std::function<void(SettingsForm&)> change;
    std::vector<std::string> writes;
  } kCases[] = {
      {"nothing", [](SettingsForm&) {}, {}},
      {"the hotkey",
       [](SettingsForm& f) { f.hotkeys[0] = Recorded(kCtrl | kAlt | 'Q'); },
       {"System/hotkey=Ctrl+Alt+Q"}},
      {"the hotkey recorded as it was",
       [](SettingsForm& f) { f.hotkeys[0] = Recorded(kCtrl | kAlt | ' '); },
       {}},
      {"no selection hotkey",
       [](SettingsForm& f) { f.hotkeys[1].none = true; },
       {"System/selection-hotkey=none"}},
      {"suggest", [](SettingsForm& f) { f.suggest = true; }, {"System/suggest=True"}},
      {"icons", [](SettingsForm& f) { f.icons = false; }, {"System/icons=False"}},
      {"history", [](SettingsForm& f) { f.keep_history = false; }, {"System/keep-history=False"}},
      {"link file",
       [](SettingsForm& f) { f.link_file = "D:\\Other.txt"; },
       {"System/Links=D:\\Other.txt"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SettingsRig rig;
    rig.OpenSettings([&](SettingsForm& form) {
      c.change(form);
      return true;
    });
    EXPECT_FALSE(rig.refusal);
    EXPECT_EQ(rig.settings.writes, c.writes);
  }
}

// The box shows the switch as in force, and OK applies it at once, as the menu's item does.
TEST_F(SettingsTest, TheIconsBoxShowsTheSwitchAndOkAppliesIt) {
  bool shown = false;
  OpenSettings([&](SettingsForm& form) {
    shown = form.icons;
    form.icons = false;
    return true;
  });
  EXPECT_TRUE(shown) << "on unless switched off";
  EXPECT_FALSE(globals.icons);
  EXPECT_EQ(bar.events.back(), "icons off");
}

TEST_F(SettingsTest, ANewHotkeyIsRegisteredAtOkAndTheOldOneIsNotTakenBack) {
  OpenSettings([](SettingsForm& form) {
    form.hotkeys[0] = Recorded(kCtrl | kAlt | 'Q');
    return true;
  });
  // Both let go on opening; at OK the new one; on closing the unchanged selection hotkey.
  ASSERT_EQ(ws.unregistered.size(), 2u);
  ASSERT_EQ(ws.hotkeys.size(), 2u);
  EXPECT_EQ(ws.hotkeys[0].id, kHotkeyId);
  EXPECT_EQ(ws.hotkeys[0].key, unsigned('Q'));
  EXPECT_EQ(ws.hotkeys[0].modifiers, kModControl | kModAlt | kModNoRepeat);
  EXPECT_EQ(ws.hotkeys[1].id, kSelectionHotkeyId);
  EXPECT_EQ(ws.hotkeys[1].key, 0x20u);
  EXPECT_TRUE(tray.HotkeyRegistered());
  EXPECT_TRUE(tray.SelectionHotkeyRegistered());
}

TEST_F(SettingsTest, AHotkeyHeldElsewhereIsRefusedAndNothingIsApplied) {
  // The hotkey is had, the selection hotkey is held by another program.
  ws.hotkey_results = {HotkeyResult::Registered, HotkeyResult::Taken};
  OpenSettings([](SettingsForm& form) {
    form.hotkeys[0] = Recorded(kCtrl | kAlt | 'Q');
    form.hotkeys[1] = Recorded(kCtrl | kAlt | 'W');
    form.suggest = true;
    return true;
  });
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->field, 1u);
  EXPECT_EQ(refusal->line, "Ctrl+Alt+W is in use by another program.");
  EXPECT_TRUE(settings.writes.empty());
  EXPECT_FALSE(globals.suggest);
  // The one had at OK is let go again, and the old ones come back as the window closes.
  ASSERT_EQ(ws.unregistered.size(), 3u);
  EXPECT_EQ(ws.unregistered[2].second, kHotkeyId);
  ASSERT_EQ(ws.hotkeys.size(), 4u);
  EXPECT_EQ(ws.hotkeys[2].key, 0x20u);
  EXPECT_EQ(ws.hotkeys[3].modifiers, kModControl | kModAlt | kModShift | kModNoRepeat);
}

TEST_F(SettingsTest, CancelChangesNothing) {
  startup.values.run = "\"D:\\Old\\querlo.exe\"";
  OpenSettings([](SettingsForm& form) {
    form.hotkeys[0] = Recorded(kCtrl | kAlt | 'Q');
    form.start_at_sign_in = true;
    form.keep_history = false;
    form.link_file = "D:\\Other.txt";
    return false;
  });
  EXPECT_TRUE(settings.writes.empty());
  EXPECT_TRUE(startup.writes.empty());
  EXPECT_TRUE(history.Keep());
  EXPECT_EQ(globals.link_file, kDefaultPath);
  ASSERT_EQ(ws.hotkeys.size(), 2u);
  EXPECT_EQ(ws.hotkeys[0].key, 0x20u);
  EXPECT_TRUE(tray.HotkeyRegistered());
}

TEST_F(SettingsTest, TheStartBoxWritesOnlyWhenItChanges) {
  EXPECT_TRUE(startup.writes.empty()) << "a start adds no start-up entry by itself";
  startup.values = {"\"C:\\Program Files\\Querlo\\querlo.exe\"", kDisabled};
  OpenSettings([](SettingsForm& form) {
    EXPECT_FALSE(form.start_at_sign_in);
    form.start_at_sign_in = true;
    return true;
  });
  EXPECT_EQ(startup.writes,
            (std::vector<std::string>{"run=\"C:\\Program Files\\Querlo\\querlo.exe\"",
                                      "approved=12 bytes"}));
  startup.writes.clear();
  OpenSettings([](SettingsForm& form) {
    EXPECT_TRUE(form.start_at_sign_in);
    return true;
  });
  EXPECT_TRUE(startup.writes.empty());
  OpenSettings([](SettingsForm& form) {
    form.start_at_sign_in = false;
    return true;
  });
  EXPECT_EQ(startup.writes, (std::vector<std::string>{"delete run", "delete approved"}));
}

TEST_F(SettingsTest, AnotherCopyAtSignInIsNamedUnderTheBox) {
  startup.values.run = "\"D:\\Old\\querlo.exe\"";
  settings_box.on_open = [](SettingsController& controller) {
    EXPECT_FALSE(controller.Initial().start_at_sign_in);
    EXPECT_EQ(controller.Notes().start_at_sign_in, "Now starting at sign-in: D:\\Old\\querlo.exe");
  };
  Choose(MenuItem::Settings);
  EXPECT_EQ(settings_box.shown, 1);
}

TEST_F(SettingsTest, AStoredHotkeyTheRecorderCannotShowIsKept) {
  settings.values[{"System", "selection-hotkey"}] = "win+shift+q";
  settings_box.on_open = [](SettingsController& controller) {
    EXPECT_EQ(controller.Notes().hotkeys[0], "");
    EXPECT_EQ(controller.Notes().hotkeys[1],
              "Kept: Shift+Win+Q (not shown here; press keys to change it)");
  };
  Choose(MenuItem::Settings);
  OpenSettings([](SettingsForm& form) {
    EXPECT_EQ(form.hotkeys[1].recorded, 0u);
    EXPECT_EQ(form.hotkeys[1].kept, "Shift+Win+Q");
    return true;
  });
  EXPECT_FALSE(refusal);
  EXPECT_TRUE(settings.writes.empty()) << "the value stays as it was written";
}

TEST_F(SettingsTest, HistoryOffKeepsNothingNewAndOffersNone) {
  history.Add("kept before");
  OpenSettings([](SettingsForm& form) {
    form.keep_history = false;
    return true;
  });
  history.Add("new");
  EXPECT_EQ(history.Entries(), (std::vector<std::string>{"kept before"}));
  EXPECT_TRUE(history.Matches("").empty());
  SearchHistory reloaded(settings);
  reloaded.Load();
  EXPECT_FALSE(reloaded.Keep());
  EXPECT_EQ(reloaded.Entries(), (std::vector<std::string>{"kept before"}));
}

// The button acts at once, as the menu's Clear Search History, and Cancel does not undo it.
TEST_F(SettingsTest, ClearHistoryForgetsAtOnceEvenWhenCancelled) {
  history.Add("kept before");
  // The button, then Cancel: the window closes with nothing accepted.
  settings_box.on_open = [&](SettingsController& controller) {
    controller.ClearHistory();
    EXPECT_TRUE(history.Entries().empty());
  };
  Choose(MenuItem::Settings);
  EXPECT_TRUE(history.Keep());
  SearchHistory reloaded(settings);
  reloaded.Load();
  EXPECT_TRUE(reloaded.Entries().empty()) << "cleared in the store too";
}

// Scripts send 115; the menu shows it as "Settings..." (N its access key) just above Add
// Engine... (117, A) and Import Engines... (118, M), and those just above About.
TEST(SettingsMenuTest, SettingsThenTheEnginesThenAbout) {
  const std::pair<MenuItem, const char*> kOrder[] = {
      {MenuItem::Settings, "Setti&ngs..."},
      {MenuItem::AddEngine, "&Add Engine..."},
      {MenuItem::ImportEngines, "I&mport Engines..."},
      {MenuItem::About, "About"}};
  const std::size_t first = MenuIndex(MenuItem::Settings);
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    ASSERT_LT(first + i, kMenuItems.size());
    EXPECT_EQ(kMenuItems[first + i].item, kOrder[i].first) << i;
    EXPECT_STREQ(kMenuItems[first + i].caption, kOrder[i].second);
  }
  EXPECT_EQ(MenuItemOfCommand(115), MenuItem::Settings);
  EXPECT_EQ(MenuItemOfCommand(117), MenuItem::AddEngine);
  EXPECT_EQ(MenuItemOfCommand(118), MenuItem::ImportEngines);
}

// Every access key of the menu is its own: a second item with the same one would need a second
// press to reach.
TEST(SettingsMenuTest, NoTwoItemsShareAnAccessKey) {
  std::string keys;
  for (const MenuItemSpec& spec : kMenuItems) {
    const std::string caption = spec.caption;
    for (std::size_t at = caption.find('&'); at != std::string::npos && at + 1 < caption.size();
         at = caption.find('&', at + 2)) {
      if (caption[at + 1] == '&') continue;
      const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[at + 1])));
      EXPECT_EQ(keys.find(key), std::string::npos) << caption;
      keys += key;
    }
  }
}

TEST_F(SettingsTest, WhileOpenTheTrayIsBusyAndASecondOpeningBringsItForward) {
  settings_box.on_open = [&](SettingsController&) {
    EXPECT_TRUE(tray.SettingsOpen());
    EXPECT_FALSE(tray.OfferTerms("terms"));
    tray.OnHotkey();
    tray.OnNotify(kRightButtonDown);
  };
  Choose(MenuItem::Settings);
  EXPECT_EQ(settings_box.fronts, 1);
  EXPECT_EQ(window.popups.size(), 1u) << "no menu over the window";
  EXPECT_FALSE(tray.SettingsOpen());
}

}  // namespace
}  // namespace querlo::tray_test
