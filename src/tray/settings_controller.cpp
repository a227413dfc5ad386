/*
 * Converts hotkeys between the recorder's word, the stored text and Hotkey, and builds the
 * Settings window's logic on that. The constructor reads the current settings into an initial form
 * and its notes; Ok checks a submitted form, registers the changed hotkeys and keeps the accepted
 * form for the caller to apply. Both hotkeys must have been released beforehand, because Ok
 * registers on the same window with the same ids.
 */
#include "tray/settings_controller.h"

#include <utility>

#include "tray/zo_dialog.h"

namespace querlo {

namespace {

constexpr unsigned kKeyMask = 0xFF;
constexpr unsigned kFlagShift = 8;

// 0x21 to 0x28 runs from Page Up through End, Home and the arrows to Down; Insert and Delete lie
// outside that run.
bool IsNavigationKey(unsigned key) {
  constexpr unsigned kPageUp = 0x21, kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E;
  return (key >= kPageUp && key <= kDown) || key == kInsert || key == kDelete;
}

struct FlagPair {
  unsigned recorder;
  unsigned modifier;
};
// Read in both directions, by RecorderWord and HotkeyOfRecorder, so one row serves both
// conversions.
constexpr FlagPair kFlagPairs[] = {
    {kRecorderShift, kModShift}, {kRecorderControl, kModControl}, {kRecorderAlt, kModAlt}};

}  // namespace

const std::array<const HotkeySetting*, 2> kSettingsHotkeys = {&kMainHotkey, &kSelectionHotkey};

unsigned RecorderWord(const Hotkey& hotkey) {
  if ((hotkey.modifiers & kModWin) != 0 || hotkey.key == 0 || hotkey.key > kKeyMask) return 0;
  unsigned flags = IsNavigationKey(hotkey.key) ? kRecorderExtended : 0;
  for (const FlagPair& pair : kFlagPairs)
    if (hotkey.modifiers & pair.modifier) flags |= pair.recorder;
  // Ctrl+Home: key 0x24, flags 0x08 | 0x02 = 0x0A, so the word is 0x0A24. The shift binds tighter
  // than the |.
  return hotkey.key | flags << kFlagShift;
}

std::optional<Hotkey> HotkeyOfRecorder(unsigned word) {
  Hotkey hotkey;
  hotkey.key = word & kKeyMask;
  // Flags without a key, such as 0x0200 for Ctrl alone, make no hotkey.
  if (hotkey.key == 0) return std::nullopt;
  const unsigned flags = word >> kFlagShift & kKeyMask;
  // The extended flag has no row in the table and drops out: 0x0A24 comes back as Ctrl+Home.
  for (const FlagPair& pair : kFlagPairs)
    if (flags & pair.recorder) hotkey.modifiers |= pair.modifier;
  return hotkey;
}

std::string HotkeyRuleLine(HotkeyRule rule) {
  switch (rule) {
    case HotkeyRule::Pressed:
      return "Press the keys of the hotkey, or check None.";
    case HotkeyRule::Modifier:
      return "A hotkey needs Ctrl, Alt or Win.";
    case HotkeyRule::Key:
      return "Use a letter, digit, F1-F24, Space or a navigation key.";
    case HotkeyRule::Different:
      return "This is the hotkey already: choose another.";
  }
  return std::string();
}

// None wins over a recorded word, and a recorded word over the kept text, which is parsed anew.
std::optional<Hotkey> HotkeyOfField(const HotkeyField& field) {
  if (field.none) return std::nullopt;
  if (field.recorded != 0) return HotkeyOfRecorder(field.recorded);
  return ParseHotkey(field.kept);
}

std::optional<BrokenRule> CheckHotkeys(const std::array<HotkeyField, 2>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const HotkeyField& field = fields[i];
    if (field.none) continue;
    const std::optional<Hotkey> hotkey = HotkeyOfField(field);
    if (!hotkey) return BrokenRule{i, HotkeyRule::Pressed};
    // Shift alone does not count: Shift+A is refused here.
    if ((hotkey->modifiers & (kModControl | kModAlt | kModWin)) == 0)
      return BrokenRule{i, HotkeyRule::Modifier};
    // The keys a hotkey may use are the ones its text can name: a key without a name ("key
    // 186") could never be written back as a setting that reads again.
    if (!ParseHotkey(HotkeyText(*hotkey))) return BrokenRule{i, HotkeyRule::Key};
  }
  const std::optional<Hotkey> main = HotkeyOfField(fields[0]);
  // Two fields set to None would compare equal, so the first must hold a hotkey before a match is
  // refused.
  if (main && main == HotkeyOfField(fields[1])) return BrokenRule{1, HotkeyRule::Different};
  return std::nullopt;
}

SettingsController::SettingsController(SettingsServices services, const Globals& globals)
    : s_(std::move(services)) {
  ReadHotkeys();
  const StartupBox box = StartupBoxOf(s_.startup.Read(), s_.startup.ProgramPath());
  initial_.start_at_sign_in = box.checked;
  if (!box.other.empty()) notes_.start_at_sign_in = "Now starting at sign-in: " + box.other;
  initial_.suggest = globals.suggest;
  initial_.icons = globals.icons;
  initial_.keep_history = s_.history.Keep();
  initial_.link_file = globals.link_file;
}

// A value that is not understood shows the default that stands in for it, as in force.
void SettingsController::ReadHotkeys() {
  for (std::size_t i = 0; i < kSettingsHotkeys.size(); ++i) {
    const HotkeySetting& which = *kSettingsHotkeys[i];
    const HotkeyChoice choice =
        ChooseHotkey(s_.settings.Read(kAppName, "System", which.key, ""), which);
    // Ok compares against this to tell a changed hotkey from an untouched one.
    in_force_[i] = choice.hotkey;
    HotkeyField& field = initial_.hotkeys[i];
    if (!choice.hotkey) {
      field.none = true;
      continue;
    }
    // A hotkey with Win gives 0 and is carried as text instead; otherwise the kept text stays
    // empty.
    field.recorded = RecorderWord(*choice.hotkey);
    if (field.recorded != 0) continue;
    field.kept = HotkeyText(*choice.hotkey);
    notes_.hotkeys[i] = "Kept: " + field.kept + " (not shown here; press keys to change it)";
  }
}

// Each changed hotkey is had before anything is applied: a refusal leaves every setting as it
// was, and the tray puts the old hotkeys back when the window closes.
std::optional<SettingsRefusal> SettingsController::Ok(const SettingsForm& form) {
  if (const std::optional<BrokenRule> broken = CheckHotkeys(form.hotkeys))
    return SettingsRefusal{broken->field, HotkeyRuleLine(broken->rule)};
  for (std::size_t i = 0; i < form.hotkeys.size(); ++i) {
    const std::optional<Hotkey> wanted = HotkeyOfField(form.hotkeys[i]);
    // None and an untouched hotkey are not registered here, and Registered stays false for them.
    if (!wanted || wanted == in_force_[i]) continue;
    const HotkeyResult result =
        RegisterHotkey(s_.window_system, s_.window.Handle(), *wanted, kSettingsHotkeys[i]->id);
    if (result == HotkeyResult::Registered) {
      registered_[i] = true;
      continue;
    }
    // When the second field is refused, the first may already be registered; it is let go so that
    // the next OK starts from nothing.
    ReleaseRegistered();
    const std::string why = result == HotkeyResult::Taken ? " is in use by another program."
                                                          : " was not accepted by Windows.";
    return SettingsRefusal{i, HotkeyText(*wanted) + why};
  }
  accepted_ = form;
  return std::nullopt;
}

void SettingsController::ReleaseRegistered() {
  for (std::size_t i = 0; i < registered_.size(); ++i) {
    if (registered_[i])
      s_.window_system.UnregisterHotKey(s_.window.Handle(), kSettingsHotkeys[i]->id);
    registered_[i] = false;
  }
}

std::string SettingsController::ChooseLinkFile() {
  ZoDialog chooser(s_.window_system, s_.window, s_.application_directory);
  // An empty path tells OnChoose to keep the file it had.
  std::string path;
  chooser.GetFileName(path);
  return path;
}

void SettingsController::EditLinkFile(const std::string& path) {
  s_.window_system.ShellOpen(s_.window.Handle(), path);
}

void SettingsController::ClearHistory() {
  // Takes effect at once: a later Cancel does not bring the history back.
  s_.history.Clear();
}

}  // namespace querlo
