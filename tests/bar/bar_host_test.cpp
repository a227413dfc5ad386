#include "bar/bar_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "bar_fixture.h"

namespace querlo {
namespace {

// A bar on fakes, as the factory of a front end makes one.
struct FakeLoadedBar : LoadedBar {
  FormWindow& Form() override { return rig.form; }
  QueryBar& Controller() override { return rig.bar; }
  void Close() override { ++closes; }
  bool Foreground() const override { return foreground; }
  void BringForward() override { foreground = true; }
  BarRig rig;
  int closes = 0;
  bool foreground = false;
};

struct HostRig {
  std::shared_ptr<FakeLoadedBar> last;
  int made = 0;
  std::function<void(FakeLoadedBar&)> prepare;  // runs on each new bar before its load
  BarHost host{[this]() -> std::shared_ptr<LoadedBar> {
    ++made;
    last = std::make_shared<FakeLoadedBar>();
    if (prepare) prepare(*last);
    return last;
  }};
};

TEST(BarHostTest, EveryOperationLoadsTheBarFirst) {
  const std::pair<const char*, std::function<void(BarHost&)>> operations[] = {
      {"Visible", [](BarHost& h) { h.Visible(); }},
      {"Show", [](BarHost& h) { h.Show(); }},
      {"Hide", [](BarHost& h) { h.Hide(); }},
      {"Repaint", [](BarHost& h) { h.Repaint(); }},
      {"Top", [](BarHost& h) { h.Top(); }},
      {"Left", [](BarHost& h) { h.Left(); }},
      {"SetTopMost", [](BarHost& h) { h.SetTopMost(true); }},
      {"LayoutBoxed", [](BarHost& h) { h.LayoutBoxed(); }},
      {"LayoutHorizontal", [](BarHost& h) { h.LayoutHorizontal(); }},
      {"Active", [](BarHost& h) { h.Active(); }},
      {"Activate", [](BarHost& h) { h.Activate(); }},
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    HostRig rig;
    EXPECT_FALSE(rig.host.Loaded());
    operation(rig.host);
    ASSERT_TRUE(rig.host.Loaded());
    EXPECT_EQ(rig.made, 1);
    // The whole load sequence ran: the categories are listed and the first one selected.
    EXPECT_EQ(rig.last->rig.combo.items.size(), 4u);
    EXPECT_EQ(rig.last->rig.combo.selected, 1);
  }
}

// Switching suggestions reaches a loaded bar only: there is nothing to stop in one not made.
TEST(BarHostTest, ASuggestSwitchLoadsNothing) {
  HostRig rig;
  rig.host.SuggestSwitched();
  EXPECT_FALSE(rig.host.Loaded());
  EXPECT_EQ(rig.made, 0);
}

TEST(BarHostTest, AskingWhetherTheBarIsVisibleLoadsItShown) {
  HostRig rig;
  EXPECT_TRUE(rig.host.Visible());
  rig.host.Hide();
  EXPECT_FALSE(rig.host.Visible());
  EXPECT_EQ(rig.made, 1);
}

TEST(BarHostTest, TopAndLeftAreTheBarsTwips) {
  HostRig rig;
  rig.prepare = [](FakeLoadedBar& bar) { bar.rig.Store("System", "window", "vertical"); };
  EXPECT_EQ(rig.host.Top(), 10);  // the boxed default below the work area's top
  EXPECT_EQ(rig.host.Left(), 1024 * 15 - 4010);
}

TEST(BarHostTest, LoadTwiceMakesOneBarAndUnloadClosesIt) {
  HostRig rig;
  rig.host.Load();
  rig.host.Load();
  EXPECT_EQ(rig.made, 1);
  const std::shared_ptr<FakeLoadedBar> first = rig.last;
  rig.host.Unload();
  EXPECT_FALSE(rig.host.Loaded());
  EXPECT_EQ(first->closes, 1);
  rig.host.Unload();  // nothing to unload
  EXPECT_EQ(first->closes, 1);
  rig.host.Show();  // loads a fresh bar
  EXPECT_EQ(rig.made, 2);
  EXPECT_NE(rig.last, first);
}

// The bar lets pending events run inside its own handlers; the tray's Open Link File, run
// there, unloads it. The bar must outlive the handler that is still running on it.
TEST(BarHostTest, UnloadInsideTheBarsOwnHandlerLeavesItAliveUntilTheHandlerEnds) {
  HostRig rig;
  std::weak_ptr<FakeLoadedBar> unloaded;
  rig.prepare = [&](FakeLoadedBar& bar) {
    bar.rig.ui.on_pump = [&] {
      if (!rig.host.Loaded()) return;
      unloaded = rig.last;
      rig.last.reset();
      rig.host.Unload();
    };
  };
  rig.host.Load();  // the load's list click pumps events, which unloads the bar
  EXPECT_FALSE(rig.host.Loaded());
  EXPECT_TRUE(unloaded.expired());  // released once the load had finished with it
}

TEST(BarHostTest, ABarThatCannotBeMadeLeavesEverythingUndone) {
  BarHost host([]() -> std::shared_ptr<LoadedBar> { return nullptr; });
  host.Show();
  host.LayoutBoxed();
  EXPECT_FALSE(host.Visible());
  EXPECT_EQ(host.Top(), 0);
  EXPECT_EQ(host.Left(), 0);
  EXPECT_FALSE(host.Loaded());
}

}  // namespace
}  // namespace querlo
