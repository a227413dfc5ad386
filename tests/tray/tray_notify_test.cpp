// The tray icon's notifications: left clicks load and toggle the bar, a right click pops up
// the menu, and nothing arriving meanwhile gets through.
#include <new>

#include "tray_fakes.h"

namespace querlo::tray_test {
namespace {

class NotifyTest : public TrayFixture {
 protected:
  void SetUp() override { StartWithDefault(); }
};

TEST_F(NotifyTest, FirstLeftClickLoadsAndShowsLaterOnesToggle) {
  tray.OnNotify(kLeftButtonDown);
  EXPECT_TRUE(globals.query_loaded);
  EXPECT_EQ(bar.events, (std::vector<std::string>{"load", "show", "repaint"}));
  EXPECT_EQ(bar.loaded_with, kDefaultPath);

  bar.events.clear();
  tray.OnNotify(kLeftButtonDown);
  EXPECT_FALSE(bar.visible);
  tray.OnNotify(kLeftButtonDown);
  EXPECT_TRUE(bar.visible);
  EXPECT_EQ(bar.events, (std::vector<std::string>{"hide", "show", "repaint"}));
  EXPECT_EQ(bar.loads, 1);
}

TEST_F(NotifyTest, OtherMouseMessagesDoNothing) {
  tray.OnNotify(kLeftButtonDown);
  bar.events.clear();
  for (int message : {512, 514, 515, 517, 518, 519, 520, 521, 0}) {
    tray.OnNotify(message);
    EXPECT_EQ(tray.LastMessage(), message);
  }
  EXPECT_TRUE(bar.events.empty());
  EXPECT_TRUE(window.popups.empty());
}

TEST_F(NotifyTest, RightClickFirstLoadsTheBarEnablesHideAndLeavesQueryLoadedFalse) {
  tray.OnNotify(kRightButtonDown);
  ASSERT_EQ(window.popups.size(), 1u);
  EXPECT_TRUE(window.popups[0].Enabled(MenuItem::Hide));
  EXPECT_TRUE(bar.loaded);
  EXPECT_FALSE(globals.query_loaded);

  // The next left click shows the loaded bar (no second load); the one after hides it.
  tray.OnNotify(kLeftButtonDown);
  EXPECT_TRUE(bar.visible);
  EXPECT_TRUE(globals.query_loaded);
  EXPECT_EQ(bar.loads, 1);
  tray.OnNotify(kLeftButtonDown);
  EXPECT_FALSE(bar.visible);
}

TEST_F(NotifyTest, MenuStateFollowsTheBarAndTheGlobalsEachTime) {
  tray.OnNotify(kLeftButtonDown);
  tray.OnNotify(kLeftButtonDown);  // hidden
  globals.horizontal = false;
  globals.on_top = true;
  tray.OnNotify(kRightButtonDown);
  globals.horizontal = true;
  globals.on_top = false;
  bar.visible = true;
  tray.OnNotify(kRightButtonDown);

  ASSERT_EQ(window.popups.size(), 2u);
  const MenuState& first = window.popups[0];
  EXPECT_FALSE(first.Enabled(MenuItem::Hide));
  EXPECT_FALSE(first.Checked(MenuItem::Horizontal));
  EXPECT_TRUE(first.Checked(MenuItem::Boxed));
  EXPECT_TRUE(first.Checked(MenuItem::OnTop));
  const MenuState& second = window.popups[1];
  EXPECT_TRUE(second.Enabled(MenuItem::Hide));
  EXPECT_TRUE(second.Checked(MenuItem::Horizontal));
  EXPECT_FALSE(second.Checked(MenuItem::Boxed));
  EXPECT_FALSE(second.Checked(MenuItem::OnTop));
}

TEST_F(NotifyTest, RightClickSuppressesListClicksUntilTheCommandHasRun) {
  bool suppressed_in_command = false;
  about.while_open = [&] { suppressed_in_command = globals.suppress_click; };
  Choose(MenuItem::About);
  EXPECT_EQ(about.shown, 1);
  EXPECT_TRUE(suppressed_in_command);
  EXPECT_FALSE(globals.suppress_click);
}

TEST_F(NotifyTest, NotificationsWhileOneIsHandledAreDropped) {
  // During the right click's pump, inside the popup and inside the About box.
  ui.on_pump = [&] { tray.OnNotify(kLeftButtonDown); };
  window.on_popup = [&](const MenuState&) {
    tray.OnNotify(kRightButtonDown);
    tray.OnNotify(kLeftButtonDown);
    return std::optional<MenuItem>(MenuItem::About);
  };
  about.while_open = [&] { tray.OnNotify(kLeftButtonDown); };

  tray.OnNotify(kRightButtonDown);

  EXPECT_EQ(window.popups.size(), 1u);
  EXPECT_EQ(about.shown, 1);
  EXPECT_FALSE(globals.query_loaded);
  EXPECT_TRUE(bar.visible);  // shown by the load; no toggle got through
  EXPECT_EQ(tray.LastMessage(), kLeftButtonDown);
  EXPECT_FALSE(tray.Busy());

  ui.on_pump = nullptr;
  window.on_popup = nullptr;
  tray.OnNotify(kLeftButtonDown);  // handled again once the first has finished
  EXPECT_TRUE(globals.query_loaded);
}

// Something below an event throws (no memory while the bar loads, say): the front end shows
// the message, and the tray must take the next click, hotkey press and menu command as ever,
// or Exit could never be reached again.
enum class Failing { LeftClickLoad, HotkeyLoad, MenuCommand, Menu, StartUp };

class FailureTest : public NotifyTest, public ::testing::WithParamInterface<Failing> {
 protected:
  void ThrowFrom(Failing where) {
    const auto fail = [] { throw std::bad_alloc(); };
    switch (where) {
      case Failing::LeftClickLoad:
        bar.on_load = fail;
        tray.OnNotify(kLeftButtonDown);
        break;
      case Failing::HotkeyLoad:
        bar.on_load = fail;
        tray.OnHotkey();
        break;
      case Failing::MenuCommand:
        about.while_open = fail;
        Choose(MenuItem::About);
        break;
      case Failing::Menu:
        window.on_popup = [&](const MenuState&) -> std::optional<MenuItem> {
          fail();
          return std::nullopt;
        };
        tray.OnNotify(kRightButtonDown);
        break;
      case Failing::StartUp:
        ui.on_pump = fail;
        tray.Load();
        break;
    }
  }
};

TEST_P(FailureTest, LeavesNoFlagRaised) {
  EXPECT_THROW(ThrowFrom(GetParam()), std::bad_alloc);
  EXPECT_FALSE(tray.Busy());
  EXPECT_FALSE(globals.suppress_click);

  bar.on_load = nullptr;
  about.while_open = nullptr;
  window.on_popup = nullptr;
  ui.on_pump = nullptr;
  tray.OnHotkey();
  EXPECT_TRUE(bar.active);
  Choose(MenuItem::Exit);
  EXPECT_TRUE(ui.ended);
}

std::string FailingName(const ::testing::TestParamInfo<Failing>& where) {
  const char* const names[] = {"LeftClickLoad", "HotkeyLoad", "MenuCommand", "Menu", "StartUp"};
  return names[static_cast<int>(where.param)];
}

INSTANTIATE_TEST_SUITE_P(Events, FailureTest,
                         ::testing::Values(Failing::LeftClickLoad, Failing::HotkeyLoad,
                                           Failing::MenuCommand, Failing::Menu, Failing::StartUp),
                         FailingName);

TEST_F(NotifyTest, DismissedMenuRunsNothing) {
  tray.OnNotify(kRightButtonDown);
  EXPECT_TRUE(settings.writes.empty());
  EXPECT_TRUE(ws.calls.empty());
  EXPECT_FALSE(globals.suppress_click);
}

}  // namespace
}  // namespace querlo::tray_test
