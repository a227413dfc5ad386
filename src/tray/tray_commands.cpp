// The popup menu's commands. The menu is only reachable by a right click, which loads the bar,
// so the bar is loaded whenever one of these runs.
#include <string>

#include "build_settings.h"
#include "settings/setting_values.h"
#include "tray/tray_controller.h"

namespace querlo {

void TrayController::RunCommand(MenuItem item) {
  switch (item) {
    case MenuItem::Open:
      OpenLinkFile();
      break;
    case MenuItem::Edit:
      EditLinkFile();
      break;
    case MenuItem::Boxed:
      DisplayBoxed();
      break;
    case MenuItem::Horizontal:
      DisplayHorizontal();
      break;
    case MenuItem::OnTop:
      KeepOnTop();
      break;
    case MenuItem::Show:
      Show();
      break;
    case MenuItem::Hide:
      Hide();
      break;
    case MenuItem::Help:
      Help();
      break;
    case MenuItem::Settings:
      Settings();
      break;
    case MenuItem::AddEngine:
      AddEngine();
      break;
    case MenuItem::ImportEngines:
      ImportEngines();
      break;
    case MenuItem::About:
      About();
      break;
    case MenuItem::Exit:
      Exit();
      break;
    case MenuItem::ClearHistory:
      ClearSearchHistory();
      break;
    case MenuItem::Suggest:
      SuggestWhileTyping();
      break;
    case MenuItem::Icons:
      ShowEngineIcons();
      break;
    case MenuItem::Separator0:
    case MenuItem::Separator1:
    case MenuItem::Separator2:
    case MenuItem::Separator3:
    case MenuItem::Separator4:
      break;
  }
}

void TrayController::WriteSetting(const char* section, const char* key, const std::string& text) {
  s_.settings.Write(kAppName, section, key, text);
}

void TrayController::SaveBoxedPosition() {
  WriteSetting("Vertical", "top", Int32Text(s_.bar.Top()));
  WriteSetting("Vertical", "left", Int32Text(s_.bar.Left()));
}

void TrayController::ClearSearchHistory() {
  s_.history.Clear();
}

// Off until the user turns it on: with it on, what is typed leaves the computer.
void TrayController::SuggestWhileTyping() {
  Globals& g = s_.globals;
  g.suggest = !g.suggest;
  WriteSetting("System", "suggest", BooleanText(g.suggest));
  s_.bar.SuggestSwitched();
}

// On unless the user turns it off: it sends no search terms, only one request to each
// engine's own host for its icon.
void TrayController::ShowEngineIcons() {
  Globals& g = s_.globals;
  g.icons = !g.icons;
  WriteSetting("System", "icons", BooleanText(g.icons));
  s_.bar.IconsSwitched();
}

void TrayController::EditLinkFile() {
  s_.window_system.ShellOpen(s_.window.Handle(), s_.globals.link_file);
}

void TrayController::DisplayBoxed() {
  if (s_.globals.horizontal) WriteSetting("Horizontal", "top", Int32Text(s_.bar.Top()));
  s_.bar.LayoutBoxed();
  menu_.SetChecked(MenuItem::Horizontal, false);
  menu_.SetChecked(MenuItem::Boxed, true);
  WriteSetting("System", "window", "vertical");
}

void TrayController::DisplayHorizontal() {
  if (!s_.globals.horizontal) SaveBoxedPosition();
  s_.bar.LayoutHorizontal();
  menu_.SetChecked(MenuItem::Horizontal, true);
  menu_.SetChecked(MenuItem::Boxed, false);
  WriteSetting("System", "window", "horizontal");
}

void TrayController::KeepOnTop() {
  const bool on = !menu_.Checked(MenuItem::OnTop);
  menu_.SetChecked(MenuItem::OnTop, on);
  if (on) s_.bar.Show();
  s_.bar.SetTopMost(on);
  s_.globals.on_top = on;
  WriteSetting("System", "ontop", BooleanText(on));
}

void TrayController::Show() {
  s_.bar.Show();
  if (s_.globals.on_top) s_.bar.SetTopMost(true);
}

void TrayController::Hide() {
  s_.bar.Hide();
}

// Windows 10 and later have no WinHelp viewer, and the release ships the guide as a web page:
// it opens in the browser unless a help file is there for WinHelp. With neither, WinHelp is
// asked all the same, and its failure is said as before.
void TrayController::Help() {
  const std::string guide = s_.application_directory + kGuideFileName;
  if (!s_.files.Exists(s_.globals.help_file) && s_.files.Exists(guide)) {
    s_.window_system.ShellOpen(s_.window.Handle(), guide);
    return;
  }
  const HelpFailure failure =
      s_.window_system.WinHelp(s_.window.Handle(), s_.globals.help_file, HelpCommand::Contents);
  if (!failure.failed) return;
  s_.ui.MessageBox(MsgIcon::Stop, MsgButtons::Ok, "Help File Error!",
                   "Error: " + std::to_string(failure.number) + "\r\n" + failure.description);
}

void TrayController::About() {
  s_.about.ShowModal();
}

void TrayController::Exit() {
  // Reading the position of a bar that is not loaded would load it - running its whole load
  // sequence, messages included - only to save where that load put it. A bar whose load failed
  // and left it unloaded has no position worth keeping.
  if (s_.bar.Loaded()) {
    if (s_.globals.horizontal) {
      WriteSetting("Horizontal", "top", Int32Text(s_.bar.Top()));
    } else {
      SaveBoxedPosition();
    }
  }
  s_.bar.Unload();
  Unload();
  s_.ui.EndProgram();
}

}  // namespace querlo
