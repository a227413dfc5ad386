// The Settings window's behaviour: what its fields show when it opens, the hotkey rules that
// OK checks, the hotkeys OK registers, and the buttons that act at once (Choose..., Edit,
// Clear History). The Windows dialog only moves values between its controls and a
// SettingsForm; what OK accepted is applied by the tray once the window has closed.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "bar/search_history.h"
#include "globals.h"
#include "platform/window_system.h"
#include "settings/settings_store.h"
#include "tray/hotkey.h"
#include "tray/startup_entry.h"
#include "tray/tray_window.h"

namespace querlo {

// The hotkey recorder's word (HKM_GETHOTKEY): the virtual key in the low byte, these flags in
// the high one.
constexpr unsigned kRecorderShift = 0x01;
constexpr unsigned kRecorderControl = 0x02;
constexpr unsigned kRecorderAlt = 0x04;
constexpr unsigned kRecorderExtended = 0x08;

// The recorder's word for a hotkey, or 0 (empty) when the recorder cannot show it: it knows no
// Win key. The navigation keys carry the extended flag, or the recorder would name the number
// pad's keys ("Num 7" for Home).
unsigned RecorderWord(const Hotkey& hotkey);
// The hotkey a recorder's word holds; nothing for an empty recorder.
std::optional<Hotkey> HotkeyOfRecorder(unsigned word);

// One hotkey field: the recorder, its None box, and a stored hotkey that the recorder cannot
// show, which stands until something is recorded.
struct HotkeyField {
  bool none = false;
  unsigned recorded = 0;
  std::string kept;
};

struct SettingsForm {
  std::array<HotkeyField, 2> hotkeys;  // the hotkey, then the selection hotkey
  bool start_at_sign_in = false;
  bool suggest = false;
  bool icons = true;
  bool keep_history = true;
  std::string link_file;
};

// The two hotkeys' settings, in the order of SettingsForm::hotkeys.
extern const std::array<const HotkeySetting*, 2> kSettingsHotkeys;

// The rules a hotkey field must follow, in the order they are checked.
enum class HotkeyRule {
  Pressed,    // something recorded, or None
  Modifier,   // at least one of Ctrl, Alt and Win
  Key,        // one of the keys a hotkey may use
  Different,  // the selection hotkey is not the hotkey
};
// The line under the field for a broken rule.
std::string HotkeyRuleLine(HotkeyRule rule);

struct BrokenRule {
  std::size_t field;  // index into SettingsForm::hotkeys
  HotkeyRule rule;
};
// The first rule the two fields break, the hotkey's field first; nothing when both are fine.
std::optional<BrokenRule> CheckHotkeys(const std::array<HotkeyField, 2>& fields);

// What a field asks for: a hotkey, or nothing for None. Only for fields that break no rule.
std::optional<Hotkey> HotkeyOfField(const HotkeyField& field);

// A refusal at OK: the line under the field, which gets the focus; the window stays open.
struct SettingsRefusal {
  std::size_t field;
  std::string line;
};

// The lines under the fields when the window opens: a kept hotkey the recorder cannot show,
// another program starting at sign-in.
struct SettingsNotes {
  std::array<std::string, 2> hotkeys;
  std::string start_at_sign_in;
};

class SettingsController;

// The window as the tray sees it: modal, and returning once it has closed.
class SettingsBox {
 public:
  virtual ~SettingsBox() = default;
  virtual void ShowModal(SettingsController& controller) = 0;
  // Opened again while it is open: it comes to the front.
  virtual void BringToFront() = 0;
};

struct SettingsServices {
  WindowSystem& window_system;
  const TrayWindow& window;  // the hotkeys' window
  SettingsStore& settings;
  SearchHistory& history;
  StartupRegistry& startup;
  std::string application_directory;
};

class SettingsController {
 public:
  // Reads what the fields show. The tray has let both hotkeys go before.
  SettingsController(SettingsServices services, const Globals& globals);

  const SettingsForm& Initial() const { return initial_; }
  const SettingsNotes& Notes() const { return notes_; }
  // The hotkeys in force when the window opened (nothing: none), in the order of the fields.
  const std::array<std::optional<Hotkey>, 2>& InForce() const { return in_force_; }

  // OK: checks the rules, then registers each changed hotkey. Nothing when all is accepted and
  // the window closes; otherwise the refusal, with nothing registered and nothing applied.
  std::optional<SettingsRefusal> Ok(const SettingsForm& form);
  // The form OK accepted, once it has; nothing after Cancel.
  const std::optional<SettingsForm>& Accepted() const { return accepted_; }
  // Whether OK registered this field's new hotkey.
  bool Registered(std::size_t field) const { return registered_[field]; }

  // Open Link File's chooser, owned by the window; the empty text when cancelled.
  std::string ChooseLinkFile();
  // Opens the file shown as Edit Link File does.
  void EditLinkFile(const std::string& path);
  // The Clear History button: the menu's Clear Search History.
  void ClearHistory();

 private:
  void ReadHotkeys();
  void ReleaseRegistered();

  SettingsServices s_;
  SettingsForm initial_;
  SettingsNotes notes_;
  std::array<std::optional<Hotkey>, 2> in_force_;
  std::array<bool, 2> registered_{};
  std::optional<SettingsForm> accepted_;
};

}  // namespace querlo
