// The Settings window as a command of the tray: opened inside the tray's busy guard like the
// About box, with both hotkeys let go so that the recorders can take their keys, and what OK
// accepted applied once it has closed.
#include "platform/scoped_flag.h"
#include "tray/tray_controller.h"

namespace querlo {

void TrayController::Settings() {
  const ScopedFlag open(settings_open_);
  ReleaseHotkeys();
  SettingsController controller(SettingsServices{s_.window_system, s_.window, s_.settings,
                                                 s_.history, s_.startup, s_.application_directory},
                                s_.globals);
  s_.settings_box.ShowModal(controller);
  ApplySettings(controller);
  TakeBackHotkeys(controller);
}

void TrayController::SettingsToFront() {
  s_.settings_box.BringToFront();
}

void TrayController::ReleaseHotkeys() {
  if (hotkey_registered_) s_.window_system.UnregisterHotKey(s_.window.Handle(), kHotkeyId);
  hotkey_registered_ = false;
  if (selection_hotkey_registered_)
    s_.window_system.UnregisterHotKey(s_.window.Handle(), kSelectionHotkeyId);
  selection_hotkey_registered_ = false;
}

// The hotkeys are written in the form people write them, so that a value set here and one set
// by hand read alike; a field left as it was writes nothing, and a value that was not
// understood stays as it is.
void TrayController::ApplySettings(const SettingsController& controller) {
  const std::optional<SettingsForm>& form = controller.Accepted();
  if (!form) return;
  const SettingsForm& was = controller.Initial();
  for (std::size_t i = 0; i < form->hotkeys.size(); ++i) {
    const std::optional<Hotkey> wanted = HotkeyOfField(form->hotkeys[i]);
    if (wanted == controller.InForce()[i]) continue;
    WriteSetting("System", kSettingsHotkeys[i]->key, wanted ? HotkeyText(*wanted) : kNoHotkeyText);
  }
  if (form->start_at_sign_in != was.start_at_sign_in)
    ApplyStartup(s_.startup, form->start_at_sign_in);
  if (form->keep_history != was.keep_history) s_.history.SetKeep(form->keep_history);
  if (form->suggest != s_.globals.suggest) SuggestWhileTyping();
  if (form->icons != s_.globals.icons) ShowEngineIcons();
  if (form->link_file != was.link_file && !form->link_file.empty()) UseLinkFile(form->link_file);
}

// The new hotkeys OK registered stay; every other one is registered again from the settings,
// which now hold what was applied. One that another program took meanwhile is said in a
// balloon, as at start-up.
void TrayController::TakeBackHotkeys(const SettingsController& controller) {
  std::optional<Hotkey> main;
  bool* const flags[] = {&hotkey_registered_, &selection_hotkey_registered_};
  std::optional<Hotkey>* const chosen[] = {&main, &selection_hotkey_};
  for (std::size_t i = 0; i < kSettingsHotkeys.size(); ++i) {
    if (controller.Registered(i)) {
      *flags[i] = true;
      *chosen[i] = HotkeyOfField(controller.Accepted()->hotkeys[i]);
      continue;
    }
    const std::optional<HotkeyNotice> notice =
        RegisterHotkey(*kSettingsHotkeys[i], *flags[i], *chosen[i]);
    if (notice && *chosen[i] && !*flags[i])
      s_.window_system.ShowBalloon(s_.window.Handle(), kTrayIconId, BalloonIcon::Warning,
                                   notice->title, notice->text);
  }
}

}  // namespace querlo
