// The popup menu's commands, chosen from the menu as the user does.
#include "tray_fakes.h"

namespace querlo::tray_test {
namespace {

// Runs the tray's menu commands against a controller wired to fakes. Each case starts from a
// running tray whose bar is loaded and whose recordings are empty. Choose then raises a right
// click, the fake window answers the popup with the wanted item, and the controller carries it out
// before Choose returns. What happened is read back from the shared fakes: settings.writes,
// bar.events, ws and ui. Those are ordered traces compared as whole lists, so a surplus or
// misplaced step fails a case just as a missing one does.
class CommandTest : public TrayFixture {
 protected:
  void SetUp() override {
    StartWithDefault();
    tray.OnNotify(kLeftButtonDown);  // the bar is up
    // Neither value is FakeBar's default (8070 and 30), so a saved 1234 or -56 can only have been
    // read from the bar when the command ran. The negative left also checks that the sign survives
    // being stored as text.
    bar.top = 1234;
    bar.left = -56;
    // The first click leaves its own events behind; without this the exact lists below would have
    // to begin with them.
    bar.events.clear();
  }
};

struct Saving {
  const char* name;
  bool horizontal;  // the layout active when the command runs
  MenuItem command;
  // The complete list in order, each as section/key=value.
  std::vector<std::string> writes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Saving. A failing case is then reported by its name.
void PrintTo(const Saving& c, std::ostream* os) {
  *os << c.name;
}

// CommandTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SavingTest : public CommandTest, public ::testing::WithParamInterface<Saving> {};

// A position goes under the layout that was active before the command, and only when that layout
// is being left. From horizontal, Boxed writes Horizontal/top=1234 and then
// System/window=vertical; chosen while already boxed, it writes the window setting alone. The
// horizontal layout stores no left.
TEST_P(SavingTest, SavesThePositionOfTheLayoutBeingLeftOnly) {
  const Saving& c = GetParam();
  // Set directly, which writes no setting and adds no bar event, so the list holds the command's
  // writes alone.
  globals.horizontal = c.horizontal;
  Choose(c.command);
  EXPECT_EQ(settings.writes, c.writes);
}

// The last argument makes the row's name part of the test's name, so names must be unique and made
// of letters, digits or underscores. The keep-on-top row expects True because the command flips a
// flag that is off after the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavingTest,
    ::testing::Values(
        Saving{"BoxedFromHorizontal",
               true,
               MenuItem::Boxed,
               {"Horizontal/top=1234", "System/window=vertical"}},
        Saving{"BoxedFromBoxed", false, MenuItem::Boxed, {"System/window=vertical"}},
        Saving{"HorizontalFromBoxed",
               false,
               MenuItem::Horizontal,
               {"Vertical/top=1234", "Vertical/left=-56", "System/window=horizontal"}},
        Saving{
            "HorizontalFromHorizontal", true, MenuItem::Horizontal, {"System/window=horizontal"}},
        Saving{"ExitHorizontal", true, MenuItem::Exit, {"Horizontal/top=1234"}},
        Saving{"ExitBoxed", false, MenuItem::Exit, {"Vertical/top=1234", "Vertical/left=-56"}},
        Saving{"KeepOnTopSavesNoPosition", true, MenuItem::OnTop, {"System/ontop=True"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CommandTest, LayoutCommandsShowTheBarAndSetTheMarks) {
  globals.horizontal = true;
  // Hidden first, so that the bar being visible afterwards is the layout command's doing.
  Choose(MenuItem::Hide);
  EXPECT_FALSE(bar.visible);

  Choose(MenuItem::Boxed);
  EXPECT_TRUE(bar.visible);
  EXPECT_FALSE(globals.horizontal);
  EXPECT_TRUE(tray.Menu().Checked(MenuItem::Boxed));
  EXPECT_FALSE(tray.Menu().Checked(MenuItem::Horizontal));

  Choose(MenuItem::Horizontal);
  EXPECT_TRUE(globals.horizontal);
  EXPECT_FALSE(tray.Menu().Checked(MenuItem::Boxed));
  EXPECT_TRUE(tray.Menu().Checked(MenuItem::Horizontal));
}

TEST_F(CommandTest, KeepOnTopOnShowsAHiddenBarAndMakesItTopmost) {
  globals.on_top = false;
  Choose(MenuItem::Hide);
  // Drops the "hide" just recorded, so the list compared below begins with the command itself.
  bar.events.clear();

  Choose(MenuItem::OnTop);

  // Order matters here: the bar is shown before it is made topmost.
  EXPECT_EQ(bar.events, (std::vector<std::string>{"show", "topmost on"}));
  EXPECT_TRUE(globals.on_top);
  EXPECT_TRUE(tray.Menu().Checked(MenuItem::OnTop));
  EXPECT_EQ(settings.writes, std::vector<std::string>{"System/ontop=True"});
}

TEST_F(CommandTest, KeepOnTopOffLeavesAHiddenBarHidden) {
  globals.on_top = true;
  Choose(MenuItem::Hide);
  bar.events.clear();

  Choose(MenuItem::OnTop);

  EXPECT_FALSE(bar.visible);
  // Hiding leaves the bar loaded, so switching topmost off does not load it, which would show it
  // again.
  EXPECT_EQ(bar.events, std::vector<std::string>{"topmost off"});
  EXPECT_FALSE(globals.on_top);
  EXPECT_EQ(settings.writes, std::vector<std::string>{"System/ontop=False"});
}

TEST_F(CommandTest, ShowReassertsTopmostOnlyWithKeepOnTop) {
  globals.on_top = true;
  Choose(MenuItem::Show);
  globals.on_top = false;
  Choose(MenuItem::Show);
  // Two Shows give three events, because only the first ran with the flag on. Compared before
  // Hide, which would add a fourth.
  EXPECT_EQ(bar.events, (std::vector<std::string>{"show", "topmost on", "show"}));
  Choose(MenuItem::Hide);
  EXPECT_FALSE(bar.visible);
  EXPECT_TRUE(settings.writes.empty());
}

TEST_F(CommandTest, ClearSearchHistoryForgetsTheSearchesAndTheirStoredValues) {
  history.Add("cats");
  history.Add("dogs");
  Choose(MenuItem::ClearHistory);
  EXPECT_TRUE(history.Entries().empty());
  // "gone" is the fallback handed to Read, so getting it back means that no value is stored under
  // that number.
  EXPECT_EQ(settings.Read(kAppName, kHistorySection, "1", "gone"), "gone");
  EXPECT_EQ(settings.Read(kAppName, kHistorySection, "2", "gone"), "gone");
}

// Off until chosen; each choice turns it round, stores it and shows as the item's check mark.
TEST_F(CommandTest, SuggestWhileTypingIsOffUntilChosenAndRemembered) {
  const MenuState* shown = nullptr;
  // Set by hand because Choose throws the menu's state away. It stays in place for both clicks, so
  // each one picks the same item again.
  window.on_popup = [&](const MenuState& state) {
    shown = &state;
    return std::optional<MenuItem>(MenuItem::Suggest);
  };
  tray.OnNotify(kRightButtonDown);
  ASSERT_NE(shown, nullptr);
  // The mark belongs to the menu as it opened, before the choice took effect: off here although
  // the flag is already on.
  EXPECT_FALSE(shown->Checked(MenuItem::Suggest)) << "as the menu showed it";
  EXPECT_TRUE(globals.suggest);
  EXPECT_EQ(settings.writes, std::vector<std::string>{"System/suggest=True"});
  tray.OnNotify(kRightButtonDown);
  EXPECT_TRUE(shown->Checked(MenuItem::Suggest));
  EXPECT_FALSE(globals.suggest);
  // The bar hears of each switch at once: off must stop a request it has under way.
  EXPECT_EQ(bar.events, (std::vector<std::string>{"suggest on", "suggest off"}));
  // The handler holds a reference to the local `shown`, so it must not outlive this test.
  window.on_popup = nullptr;
}

// On until chosen off: it sends no search terms.
TEST_F(CommandTest, ShowEngineIconsIsOnUntilChosenAndRemembered) {
  const MenuState* shown = nullptr;
  window.on_popup = [&](const MenuState& state) {
    shown = &state;
    return std::optional<MenuItem>(MenuItem::Icons);
  };
  tray.OnNotify(kRightButtonDown);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->Checked(MenuItem::Icons)) << "as the menu showed it";
  EXPECT_FALSE(globals.icons);
  EXPECT_EQ(settings.writes, std::vector<std::string>{"System/icons=False"});
  tray.OnNotify(kRightButtonDown);
  EXPECT_FALSE(shown->Checked(MenuItem::Icons));
  EXPECT_TRUE(globals.icons);
  // FakeBar words these events from globals.icons at the moment it is called, so "icons off" also
  // proves that the flag was changed before the bar was told.
  EXPECT_EQ(bar.events, (std::vector<std::string>{"icons off", "icons on"}));
  window.on_popup = nullptr;
}

TEST_F(TrayFixture, ShowEngineIconsIsReadAtStartOnWhenAbsent) {
  const std::pair<const char*, bool> cases[] = {
      {nullptr, true}, {"True", true}, {"False", false}, {"yes", true}};
  // One tray and one settings store serve all rows, and Main reads them afresh each time. The
  // absent row must stay first, since later rows overwrite the value and none removes it.
  for (const auto& [stored, on] : cases) {
    if (stored != nullptr) settings.values[{"System", "icons"}] = stored;
    AddFile(kDefaultPath);
    ASSERT_TRUE(tray.Main(false));
    EXPECT_EQ(globals.icons, on) << (stored != nullptr ? stored : "(absent)");
  }
}

// Scripts send the items' numbers: the new item has its own, after Suggest While Typing,
// and every other item keeps its number.
TEST(TrayMenu, ShowEngineIconsIsCommand116RightAfterSuggestWhileTyping) {
  const auto suggest = MenuIndex(MenuItem::Suggest);
  // MenuIndex is the place in the table, not the command number: the two items are neighbours
  // although their numbers are 114 and 116, with 115 taken by Settings.
  EXPECT_EQ(MenuIndex(MenuItem::Icons), suggest + 1);
  const MenuItemSpec& icons = kMenuItems[MenuIndex(MenuItem::Icons)];
  EXPECT_EQ(icons.item, MenuItem::Icons);
  EXPECT_STREQ(icons.caption, "Show Engine &Icons");
  EXPECT_EQ(icons.command, 116u);
  EXPECT_EQ(MenuItemOfCommand(116), MenuItem::Icons);
  const std::pair<MenuItem, unsigned> kept[] = {
      {MenuItem::Open, 100},       {MenuItem::Edit, 101},         {MenuItem::Boxed, 103},
      {MenuItem::Horizontal, 104}, {MenuItem::OnTop, 105},        {MenuItem::Show, 107},
      {MenuItem::Hide, 108},       {MenuItem::Help, 110},         {MenuItem::About, 111},
      {MenuItem::Exit, 112},       {MenuItem::ClearHistory, 113}, {MenuItem::Suggest, 114},
      {MenuItem::Settings, 115},   {MenuItem::AddEngine, 117},    {MenuItem::ImportEngines, 118}};
  for (const auto& [item, command] : kept) EXPECT_EQ(MenuItemOfCommand(command), item) << command;
}

TEST_F(TrayFixture, SuggestWhileTypingIsReadAtStart) {
  // Unlike the icons setting, an unrecognised value such as "yes" counts as off here.
  const std::pair<const char*, bool> cases[] = {{"True", true}, {"False", false}, {"yes", false}};
  for (const auto& [stored, on] : cases) {
    settings.values[{"System", "suggest"}] = stored;
    AddFile(kDefaultPath);
    ASSERT_TRUE(tray.Main(false));
    EXPECT_EQ(globals.suggest, on) << stored;
  }
}

TEST_F(CommandTest, EditOpensTheLinkFileOwnedByTheTrayWindow) {
  Choose(MenuItem::Edit);
  ASSERT_EQ(ws.opened.size(), 1u);
  // Each entry pairs the owner window with the path opened.
  EXPECT_EQ(ws.opened[0].first, window.handle);
  EXPECT_EQ(ws.opened[0].second, kDefaultPath);
}

TEST_F(CommandTest, HelpOpensTheContentsAndReportsOnlyAFailedRequest) {
  Choose(MenuItem::Help);
  ASSERT_EQ(ws.help.size(), 1u);
  EXPECT_EQ(ws.help[0].first, kHelpPath);
  EXPECT_EQ(ws.help[0].second, HelpCommand::Contents);
  EXPECT_TRUE(ui.messages.empty());

  // From here on the fake reports a failure; the first request had to pass without a message.
  ws.help_result = HelpFailure{true, 53, "File not found"};
  Choose(MenuItem::Help);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Stop);
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(ui.messages[0].title, "Help File Error!");
  EXPECT_EQ(ui.messages[0].text, "Error: 53\r\nFile not found");
}

// The help file for WinHelp when it is there, else the guide in the browser; with neither,
// WinHelp all the same, and its failure said.
TEST(HelpCommand, OpensTheHelpFileOrTheGuide) {
  const std::string guide = std::string(kAppDir) + "\\querlo.html";
  const struct {
    const char* name;
    bool help_file, guide_file;
    bool win_help;  // else the guide is opened
  } kCases[] = {
      {"the help file only", true, false, true},
      {"both", true, true, true},
      {"the guide only", false, true, false},
      {"neither", false, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh rig for each row, because a file added for one row would still be there for the
    // next.
    TrayRig rig;
    rig.StartWithDefault();
    if (c.help_file) rig.AddFile(kHelpPath);
    if (c.guide_file) rig.AddFile(guide);
    // Armed in every row, so an error message appears exactly where WinHelp was asked: one of
    // each, or none of either when the guide is opened.
    rig.ws.help_result = HelpFailure{true, 53, "File not found"};
    rig.Choose(MenuItem::Help);
    EXPECT_EQ(rig.ws.help.size(), c.win_help ? 1u : 0u);
    EXPECT_EQ(rig.ui.messages.size(), c.win_help ? 1u : 0u);  // "Help File Error!"
    if (c.win_help) {
      EXPECT_TRUE(rig.ws.opened.empty());
    } else {
      ASSERT_EQ(rig.ws.opened.size(), 1u);
      EXPECT_EQ(rig.ws.opened[0].first, rig.window.handle);
      EXPECT_EQ(rig.ws.opened[0].second, guide);
    }
  }
}

TEST_F(CommandTest, OpenLinkFileReloadsTheBarShownAndRemembersThePath) {
  Choose(MenuItem::Hide);
  bar.events.clear();
  ws.dialog_ok = true;
  ws.dialog_path = "E:\\Other.txt";
  // Counted after the Hide above, whose right click pumps too.
  int pumps_before = ui.pumps;

  Choose(MenuItem::Open);

  EXPECT_EQ(bar.events, (std::vector<std::string>{"unload", "load"}));
  EXPECT_TRUE(bar.visible);
  // Recorded from the link file's path at the time of loading, so the new path has to be set
  // before the bar is loaded again.
  EXPECT_EQ(bar.loaded_with, "E:\\Other.txt");
  EXPECT_EQ(ui.pumps - pumps_before, 3);  // the right click's, then one after each step
  EXPECT_EQ(settings.writes, std::vector<std::string>{"System/Links=E:\\Other.txt"});
  EXPECT_TRUE(globals.query_loaded);
}

TEST_F(CommandTest, ExitUnloadsEverythingAndEnds) {
  globals.horizontal = true;
  Choose(MenuItem::Exit);

  EXPECT_FALSE(bar.loaded);
  // The icon goes first, then help is told to quit, then the hotkeys are released.
  EXPECT_EQ(ws.calls, (std::vector<std::string>{"NotifyIcon", "WinHelp", "UnregisterHotKey",
                                                "UnregisterHotKey"}));  // both hotkeys
  EXPECT_EQ(ws.notify[0].first, NotifyAction::Delete);
  ASSERT_EQ(ws.help.size(), 1u);
  EXPECT_EQ(ws.help[0].first, kHelpPath);
  EXPECT_EQ(ws.help[0].second, HelpCommand::Quit);
  EXPECT_FALSE(tray.IconAdded());
  EXPECT_TRUE(ui.ended);
}

TEST_F(CommandTest, ExitWithTheBarUnloadedDoesNotLoadItToSaveAPosition) {
  bar.Unload();  // a load that failed and left the bar unloaded
  tray.Exit();
  // The one load is from SetUp. Asking FakeBar for Top or Left while it is unloaded would load it
  // and make this 2.
  EXPECT_EQ(bar.loads, 1);
  EXPECT_TRUE(settings.writes.empty());
  EXPECT_TRUE(ui.ended);
}

// The same clean-up of icon, help and hotkeys as Exit, but the bar is left untouched, no position
// is stored and the program is not told to end.
TEST_F(CommandTest, SessionEndUnloadsTheTrayFormAndSavesNothing) {
  tray.Unload();

  EXPECT_EQ(ws.calls, (std::vector<std::string>{"NotifyIcon", "WinHelp", "UnregisterHotKey",
                                                "UnregisterHotKey"}));  // both hotkeys
  EXPECT_EQ(ws.notify[0].first, NotifyAction::Delete);
  EXPECT_EQ(ws.help[0].second, HelpCommand::Quit);
  EXPECT_TRUE(settings.writes.empty());
  EXPECT_TRUE(bar.events.empty());
  EXPECT_FALSE(ui.ended);
}

}  // namespace
}  // namespace querlo::tray_test
