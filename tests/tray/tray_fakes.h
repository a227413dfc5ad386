// Fakes of the query bar and the tray's own window, and a fixture that wires a controller to
// them and to the shared fakes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fakes.h"
#include "globals.h"
#include "tray/bar_service.h"
#include "tray/tray_controller.h"
#include "tray/tray_window.h"

namespace querlo::tray_test {

// The bar as the tray sees it: loaded on first use, and every use but Loaded, Load and Unload
// loads it first. Its load shows it, and ends the program when no link file is set.
class FakeBar : public BarService {
 public:
  FakeBar(Globals& globals, Ui& ui) : globals_(globals), ui_(ui) {}

  bool loaded = false;
  bool visible = false;
  bool active = false;  // the foreground window
  int top = 8070, left = 30;
  int loads = 0;
  std::string loaded_with;          // gLinkFile as the last load saw it
  std::vector<std::string> events;  // "load", "unload", "show", "hide", "topmost on", ...
  std::function<void()> on_load;    // runs first in Load, e.g. to throw

  bool Loaded() const override { return loaded; }
  void Load() override {
    ++loads;
    events.push_back("load");
    if (on_load) on_load();
    if (globals_.link_file.find_first_not_of(' ') == std::string::npos) {
      ui_.EndProgram();
      return;
    }
    loaded = true;
    visible = true;
    loaded_with = globals_.link_file;
  }
  void Unload() override {
    if (!loaded) return;
    events.push_back("unload");
    loaded = false;
    visible = false;
  }
  bool Visible() override {
    Ensure();
    return visible;
  }
  void Show() override {
    Ensure();
    events.push_back("show");
    visible = true;
  }
  void Hide() override {
    Ensure();
    events.push_back("hide");
    visible = false;
    active = false;
  }
  bool Active() override {
    Ensure();
    return visible && active;
  }
  void Activate() override {
    Ensure();
    events.push_back("activate");
    active = true;
  }
  void Repaint() override {
    Ensure();
    events.push_back("repaint");
  }
  int Top() override {
    Ensure();
    return top;
  }
  int Left() override {
    Ensure();
    return left;
  }
  void SetTopMost(bool on) override {
    Ensure();
    events.push_back(on ? "topmost on" : "topmost off");
  }
  void LayoutBoxed() override {
    Ensure();
    events.push_back("boxed");
    visible = true;
    globals_.horizontal = false;
  }
  void LayoutHorizontal() override {
    Ensure();
    events.push_back("horizontal");
    visible = true;
    globals_.horizontal = true;
  }
  void SuggestSwitched() override {
    events.push_back(globals_.suggest ? "suggest on" : "suggest off");
  }

 private:
  void Ensure() {
    if (!loaded) Load();
  }
  Globals& globals_;
  Ui& ui_;
};

class FakeTrayWindow : public TrayWindow {
 public:
  WindowHandle handle = 0x1001;
  WindowHandle icon = 0x2002;
  WindowHandle active = 0;
  int hides = 0;
  std::vector<MenuState> popups;  // the state of each popup, as rendered
  // What the user does with the menu; nothing chosen when unset.
  std::function<std::optional<MenuItem>(const MenuState&)> on_popup;

  WindowHandle Handle() const override { return handle; }
  WindowHandle IconHandle() const override { return icon; }
  void Hide() override { ++hides; }
  WindowHandle ActiveWindow() const override { return active; }
  std::optional<MenuItem> PopupMenu(const MenuState& state) override {
    popups.push_back(state);
    return on_popup ? on_popup(state) : std::nullopt;
  }
};

class FakeAboutBox : public AboutBox {
 public:
  int shown = 0;
  std::function<void()> while_open;
  void ShowModal() override {
    ++shown;
    if (while_open) while_open();
  }
};

constexpr const char* kAppDir = "C:\\Program Files\\Querlo";
constexpr const char* kDefaultPath = "C:\\Program Files\\Querlo\\Main.txt";
constexpr const char* kHelpPath = "C:\\Program Files\\Querlo\\querlo.hlp";

class TrayFixture : public ::testing::Test {
 protected:
  Globals globals;
  fakes::FakeUi ui;
  fakes::FakeWindowSystem ws;
  fakes::FakeFiles files;
  fakes::FakeSettings settings;
  FakeBar bar{globals, ui};
  FakeTrayWindow window;
  FakeAboutBox about;
  SearchHistory history{settings};
  TrayController tray{
      TrayServices{globals, ui, ws, files, settings, bar, window, about, history, kAppDir}};

  void AddFile(const std::string& path) { files.files[path] = "[Web]\r\n"; }

  // A running tray with its link file resolved from Main.txt; the settings start empty again.
  void StartWithDefault() {
    AddFile(kDefaultPath);
    ASSERT_TRUE(tray.Main(false));
    ws.calls.clear();
    ws.notify.clear();
    settings.writes.clear();
  }

  // Right-clicks the icon and picks `item` from the menu.
  void Choose(MenuItem item) {
    window.on_popup = [item](const MenuState&) { return std::optional<MenuItem>(item); };
    tray.OnNotify(kRightButtonDown);
    window.on_popup = nullptr;
  }
};

}  // namespace querlo::tray_test
