/*
 * Drives AboutController against a fake window and fake system services, and checks what reaches
 * them. Loading sets the icon, the two labels and a centred position; the command clicks and the
 * close box end in an unload. The fake window only records, so each test calls the controller
 * first and then reads the fields back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "tray/about_controller.h"

namespace querlo {
namespace {

class FakeAboutWindow : public AboutWindow {
 public:
  WindowHandle handle = 0x4004;
  WindowHandle icon = 0;
  std::vector<std::pair<AboutControl, std::string>> texts;
  // The odd height makes the centred top fall on a half, so the rounding is tested too.
  int inner_width = 4590, inner_height = 2265;
  // No centring here gives -1, so a Load that never calls Move fails the test.
  int left = -1, top = -1;
  std::vector<std::string> events;

  WindowHandle Handle() const override { return handle; }
  void SetIcon(WindowHandle i) override { icon = i; }
  void SetText(AboutControl c, const std::string& t) override { texts.emplace_back(c, t); }
  int InnerWidth() const override { return inner_width; }
  int InnerHeight() const override { return inner_height; }
  void Move(int l, int t) override {
    left = l;
    top = t;
  }
  void Unload() override { events.push_back("unload"); }
};

class AboutTest : public ::testing::Test {
 protected:
  fakes::FakeUi ui;
  fakes::FakeWindowSystem ws;
  FakeAboutWindow window;
  // Built from references to the three members above, so it must stay declared after them.
  AboutController about{window, ui, ws, 0x2002};
};

TEST_F(AboutTest, LoadSetsIconTextsAndCentresByTheInnerSize) {
  ui.screen_width = 15360;
  ui.screen_height = 11520;
  about.Load();

  EXPECT_EQ(window.icon, 0x2002u);
  ASSERT_EQ(window.texts.size(), 2u);
  EXPECT_EQ(window.texts[0].first, AboutControl::Label4);
  EXPECT_EQ(window.texts[0].second, "\xC2\xA9 2026 The Querlo developers");
  EXPECT_EQ(window.texts[1].first, AboutControl::Label5);
  EXPECT_EQ(window.texts[1].second, "Support: support@querlo.example");
  EXPECT_EQ(window.left, 5385);  // (15360 - 4590) / 2
  EXPECT_EQ(window.top, 4628);   // (11520 - 2265) / 2 = 4627.5, half to even
}

TEST_F(AboutTest, HomePageOpensTheAddressThenCloses) {
  // Pumping is logged in the window's own list, so one comparison proves that it comes before the
  // unload.
  ui.on_pump = [&] { window.events.push_back("pump"); };
  about.OnCommandClick(0);
  ASSERT_EQ(ws.opened.size(), 1u);
  EXPECT_EQ(ws.opened[0].first, window.handle);
  EXPECT_EQ(ws.opened[0].second, "https://www.querlo.example/");
  EXPECT_EQ(window.events, (std::vector<std::string>{"pump", "unload"}));
}

TEST_F(AboutTest, CloseAndTheCloseBoxOnlyClose) {
  about.OnCommandClick(1);
  // The fake stays usable after an unload, so each of the two calls adds its own entry.
  about.OnClose();
  EXPECT_TRUE(ws.opened.empty());
  EXPECT_EQ(window.events, (std::vector<std::string>{"unload", "unload"}));
}

}  // namespace
}  // namespace querlo
