#include "tray/tray_controller.h"

#include <cstring>
#include <limits>
#include <utility>

#include "build_settings.h"
#include "platform/scoped_flag.h"
#include "platform/twips.h"
#include "settings/setting_values.h"

namespace querlo {

int MouseMessageFromTwips(double x_twips, double twips_per_pixel) {
  if (!(twips_per_pixel > 0)) return 0;
  const double message = RoundHalfEven(x_twips / twips_per_pixel);
  if (!(message >= std::numeric_limits<int>::min() && message <= std::numeric_limits<int>::max()))
    return 0;
  return static_cast<int>(message);
}

void FillTip(char (&tip)[64]) {
  std::memset(tip, ' ', sizeof tip);
  const std::size_t length = std::strlen(kTrayTip);
  std::memcpy(tip, kTrayTip, length);
  tip[length] = '\0';
}

TrayController::TrayController(TrayServices services) : s_(std::move(services)) {}

std::string TrayController::DefaultLinkFile() const {
  return s_.application_directory + kDefaultLinkFileName;
}

bool TrayController::Main(bool another_instance_runs) {
  if (another_instance_runs) {
    s_.ui.EndProgram();
    return false;
  }
  s_.globals.query_loaded = false;
  s_.globals.suggest =
      ParseBoolean(s_.settings.Read(kAppName, "System", "suggest", "False")).value_or(false);
  s_.globals.icons =
      ParseBoolean(s_.settings.Read(kAppName, "System", "icons", "True")).value_or(true);
  // Before the load, which may write the link file's path and so make the older mark.
  const bool first_run = FirstRunOwed(s_.settings, s_.first_run);
  Load();
  s_.globals.help_file = s_.application_directory + kHelpFileName;
  RegisterHotkeys(first_run);
  return true;
}

void TrayController::Load() {
  // The icon is live from Update on, but until the link file is resolved a click on it would
  // load the bar with no link file, and that load ends the program - under the user's feet if
  // the missing-file message or the chooser is up. So the icon's notifications are dropped
  // until the load has finished, as they are while a menu command runs.
  const ScopedFlag loading(busy_);
  s_.window.Hide();
  Update(true);
  s_.ui.PumpEvents();
  ResolveLinkFile();
}

void TrayController::ResolveLinkFile() {
  Globals& g = s_.globals;
  g.link_file = s_.settings.Read(kAppName, "System", "Links", g.link_file);
  const std::string default_path = DefaultLinkFile();
  if (g.link_file.empty()) g.link_file = default_path;
  // A stored path that cannot be examined at all (drive not ready, malformed) fails the
  // existence test like a missing file, and the default is tried.
  if (s_.files.Exists(g.link_file)) return;
  g.link_file = default_path;
  if (s_.files.Exists(g.link_file)) {
    WriteSetting("System", "Links", g.link_file);
    return;
  }
  s_.ui.MessageBox(MsgIcon::Stop, MsgButtons::Ok, "Querlo",
                   "Missing Database Link File:" + default_path);
  g.link_file.clear();
  OpenLinkFile();
}

void TrayController::Update(bool icon_on) {
  if (icon_on) {
    notify_data_.window = s_.window.Handle();
    notify_data_.id = kTrayIconId;
    notify_data_.flags = kTrayIconFlags;
    notify_data_.callback_message = kMouseMove;
    notify_data_.icon = s_.window.IconHandle();
    FillTip(notify_data_.tip);
    s_.window_system.NotifyIcon(icon_added_ ? NotifyAction::Modify : NotifyAction::Add,
                                notify_data_);
    icon_added_ = true;
    return;
  }
  if (icon_added_) {
    // The other fields keep the values of the last registration.
    notify_data_.window = s_.window.Handle();
    notify_data_.id = kTrayIconId;
    s_.window_system.NotifyIcon(NotifyAction::Delete, notify_data_);
  }
  icon_added_ = false;
}

void TrayController::OnTaskbarCreated() {
  if (!icon_added_) return;
  // The new notification area knows nothing of the old icon: a Modify would fail and leave the
  // program unreachable.
  icon_added_ = false;
  Update(true);
}

void TrayController::OnIconChanged() {
  if (icon_added_) Update(true);
}

void TrayController::OnNotify(int message) {
  message_ = message;
  if (busy_) {
    // The menu cannot open over the Settings window; the window comes to the front instead.
    if (settings_open_ && message == kRightButtonDown) SettingsToFront();
    if (engines_open_ && message == kRightButtonDown) EnginesToFront();
    return;
  }
  {
    const ScopedFlag handling(busy_);
    if (message == kLeftButtonDown) {
      LeftClick();
    } else if (message == kRightButtonDown) {
      RightClick();
    }
  }
  RunOfferedTerms();
}

void TrayController::LeftClick() {
  if (s_.globals.query_loaded && s_.bar.Visible()) {
    s_.bar.Hide();
  } else {
    ShowBar();
  }
}

// The first left click loads the bar, and only it records that; later ones show it.
void TrayController::ShowBar() {
  Globals& g = s_.globals;
  if (!g.query_loaded) LoadBar();
  s_.bar.Show();
  s_.bar.Repaint();
  g.query_loaded = true;
}

void TrayController::RightClick() {
  const SuppressClicks menu_open(s_.globals.suppress_click);
  s_.ui.PumpEvents();
  // Asking loads the bar when it is not loaded yet, and the load shows it.
  menu_.SetEnabled(MenuItem::Hide, s_.bar.Visible());
  SetMenuMarks();
  const std::optional<MenuItem> chosen = s_.window.PopupMenu(menu_);
  if (chosen) RunCommand(*chosen);
}

void TrayController::SetMenuMarks() {
  const Globals& g = s_.globals;
  menu_.SetChecked(MenuItem::Horizontal, g.horizontal);
  menu_.SetChecked(MenuItem::Boxed, !g.horizontal);
  menu_.SetChecked(MenuItem::OnTop, g.on_top);
  menu_.SetChecked(MenuItem::Suggest, g.suggest);
  menu_.SetChecked(MenuItem::Icons, g.icons);
}

// A hotkey that cannot be had is said once, from the icon, and the program runs on without it:
// a modal box at log-on would stand in the way of everything else starting. One balloon at
// most, the main hotkey's first: a second would push the first away unread. The first-run word
// shares that one balloon.
void TrayController::RegisterHotkeys(bool first_run) {
  std::optional<Hotkey> main;
  std::optional<HotkeyNotice> notice = RegisterHotkey(kMainHotkey, hotkey_registered_, main);
  const std::optional<HotkeyNotice> selection_notice =
      RegisterHotkey(kSelectionHotkey, selection_hotkey_registered_, selection_hotkey_);
  if (!notice) notice = selection_notice;
  const std::optional<StartBalloon> balloon =
      ChooseStartBalloon(first_run, notice, hotkey_registered_ ? main : std::nullopt,
                         selection_hotkey_registered_ ? selection_hotkey_ : std::nullopt);
  if (!balloon) return;
  s_.window_system.ShowBalloon(s_.window.Handle(), kTrayIconId, balloon->icon, balloon->title,
                               balloon->text);
  if (balloon->first_run_word) MarkFirstRunDone(s_.settings);
}

std::optional<HotkeyNotice> TrayController::RegisterHotkey(const HotkeySetting& which,
                                                           bool& registered,
                                                           std::optional<Hotkey>& chosen) {
  const std::string setting = s_.settings.Read(kAppName, "System", which.key, "");
  const HotkeyChoice choice = ChooseHotkey(setting, which);
  chosen = choice.hotkey;
  HotkeyResult result = HotkeyResult::Registered;
  if (choice.hotkey) {
    result = querlo::RegisterHotkey(s_.window_system, s_.window.Handle(), *choice.hotkey, which.id);
    registered = result == HotkeyResult::Registered;
  }
  if (!choice.unreadable && result == HotkeyResult::Registered) return std::nullopt;
  return MakeHotkeyNotice(setting, choice, result, which);
}

void TrayController::OnHotkey() {
  if (busy_) return;
  {
    const ScopedFlag handling(busy_);
    BarService& bar = s_.bar;
    if (!s_.globals.query_loaded || !bar.Visible()) {
      ShowBar();
      bar.Activate();
    } else if (!bar.Active()) {
      bar.Activate();
    } else {
      bar.Hide();
    }
  }
  RunOfferedTerms();
}

void TrayController::OnActivate() {
  s_.window.Hide();
}

void TrayController::Unload() {
  Update(false);
  s_.window_system.WinHelp(s_.window.Handle(), s_.globals.help_file, HelpCommand::Quit);
  if (hotkey_registered_) s_.window_system.UnregisterHotKey(s_.window.Handle(), kHotkeyId);
  hotkey_registered_ = false;
  if (selection_hotkey_registered_)
    s_.window_system.UnregisterHotKey(s_.window.Handle(), kSelectionHotkeyId);
  selection_hotkey_registered_ = false;
}

void TrayController::LoadBar() {
  // Loading a bar that is loaded already does nothing: a right click may have loaded it before
  // the first left click, and that click must only show it.
  if (!s_.bar.Loaded()) s_.bar.Load();
}

void TrayController::OpenLinkFile() {
  if (!dialog_) dialog_.emplace(s_.window_system, s_.window, s_.application_directory);
  std::string path;
  dialog_->GetFileName(path);
  if (path.empty()) return;
  UseLinkFile(path);
}

void TrayController::UseLinkFile(const std::string& path) {
  Globals& g = s_.globals;
  g.link_file = path;
  ReloadBar();
  WriteSetting("System", "Links", g.link_file);
}

// The bar lists the categories when it loads: a new one shows only once it is loaded again.
void TrayController::ReloadBar() {
  s_.bar.Unload();
  s_.ui.PumpEvents();
  LoadBar();
  s_.ui.PumpEvents();
}

}  // namespace querlo
