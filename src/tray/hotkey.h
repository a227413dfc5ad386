// The global hotkeys: the one that brings the query bar up from the keyboard, and the one that
// brings it up with the selected text of the window in front. Their texts in the settings
// (System/hotkey, System/selection-hotkey), read as people write shortcuts ("Ctrl+Alt+Space",
// "Win+Shift+Q", "Ctrl+F12"), and the notice the tray icon gives when one cannot be had.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace querlo {

// Modifier bits as RegisterHotKey takes them.
constexpr unsigned kModAlt = 0x0001;
constexpr unsigned kModControl = 0x0002;
constexpr unsigned kModShift = 0x0004;
constexpr unsigned kModWin = 0x0008;
// Held down, the combination fires once, not once per key repeat.
constexpr unsigned kModNoRepeat = 0x4000;

// The ids of the hotkeys on the tray window.
constexpr int kHotkeyId = 1;
constexpr int kSelectionHotkeyId = 2;

// Ctrl+Alt+Space: Windows itself uses no Ctrl+Alt+Space; Alt+Space opens every window's system
// menu and Win+letter mostly belongs to Windows; Ctrl+Alt+letter is AltGr+letter, a character,
// on many European keyboard layouts, while AltGr+Space types nothing of its own.
constexpr const char* kDefaultHotkeyText = "Ctrl+Alt+Space";
// The setting's value for no hotkey at all.
constexpr const char* kNoHotkeyText = "none";

// One hotkey's setting: its value under System, its default, its name in the balloon and its
// id on the tray window.
struct HotkeySetting {
  const char* key;
  const char* default_text;
  const char* name;
  int id;
};
constexpr HotkeySetting kMainHotkey{"hotkey", kDefaultHotkeyText, "hotkey", kHotkeyId};
// The main hotkey with Shift: one more finger for the same bar, and free where the main one is.
constexpr HotkeySetting kSelectionHotkey{"selection-hotkey", "Ctrl+Alt+Shift+Space",
                                         "selection hotkey", kSelectionHotkeyId};

struct Hotkey {
  unsigned modifiers = 0;  // kModAlt | kModControl | kModShift | kModWin
  unsigned key = 0;        // virtual-key code
  bool operator==(const Hotkey& other) const {
    return modifiers == other.modifiers && key == other.key;
  }
};

// Modifiers and one key joined by "+", in any order (the key first, last or among the
// modifiers) and any case, blanks around the parts allowed. Keys: A-Z, 0-9, F1-F24, Space,
// and the navigation keys (Home, End, PageUp/PgUp, PageDown/PgDn, Insert/Ins, Delete/Del, Up,
// Down, Left, Right). At least one of Ctrl, Alt and Win is needed: a bare key or Shift+key
// would take a typed character or an editing key from every program. Nothing for a text that
// does not follow these rules.
std::optional<Hotkey> ParseHotkey(const std::string& text);

// How a hotkey is written back to the user: "Ctrl+Alt+Shift+Win+Key", in that order.
std::string HotkeyText(const Hotkey& hotkey);

// Registers `hotkey` on `window` under `id` with the no-repeat flag; when Windows refuses it for
// any reason but the combination being taken, once more without the flag.
HotkeyResult RegisterHotkey(WindowSystem& window_system, WindowHandle window, const Hotkey& hotkey,
                            int id = kHotkeyId);

// What a hotkey's setting asks for.
struct HotkeyChoice {
  std::optional<Hotkey> hotkey;  // nothing: no hotkey wanted ("none")
  bool unreadable = false;       // the text did not parse; the default stands in for it
};
HotkeyChoice ChooseHotkey(const std::string& setting, const HotkeySetting& which = kMainHotkey);

// The notification balloon's title and text for a start-up whose hotkey cannot be used:
// the hotkey, why, and the registry value to change. Within the balloon's limits (63 and 255
// characters): a long unreadable setting is quoted in part.
struct HotkeyNotice {
  std::string title;
  std::string text;
};
HotkeyNotice MakeHotkeyNotice(const std::string& setting, const HotkeyChoice& choice,
                              HotkeyResult result, const HotkeySetting& which = kMainHotkey);

// The virtual-key codes of the keys that make up `hotkey`, its modifiers first (both Win keys).
std::vector<unsigned> HotkeyKeys(const Hotkey& hotkey);

}  // namespace querlo
