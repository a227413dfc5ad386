#include "tray/hotkey.h"

#include <utf8.h>

#include <cctype>
#include <cstddef>

namespace querlo {

namespace {

constexpr const char* kWhereToChange = "HKEY_CURRENT_USER\\Software\\Querlo\\System, value ";
// So much of an unreadable setting is quoted back, at most; the rest is cut off with "...".
constexpr std::size_t kQuotedLength = 40;
constexpr std::size_t kBalloonTextLength = 255;

struct Name {
  const char* text;
  unsigned code;
};

constexpr Name kModifiers[] = {
    {"ctrl", kModControl}, {"control", kModControl}, {"alt", kModAlt},
    {"shift", kModShift},  {"win", kModWin},         {"windows", kModWin},
};

// Names of keys other than letters, digits and F1-F24, with their virtual-key codes. The first
// name of a code is the one written back.
constexpr Name kKeys[] = {
    {"Space", 0x20}, {"PageUp", 0x21}, {"PgUp", 0x21}, {"PageDown", 0x22}, {"PgDn", 0x22},
    {"End", 0x23},   {"Home", 0x24},   {"Left", 0x25}, {"Up", 0x26},       {"Right", 0x27},
    {"Down", 0x28},  {"Insert", 0x2D}, {"Ins", 0x2D},  {"Delete", 0x2E},   {"Del", 0x2E},
};

constexpr unsigned kF1 = 0x70;
constexpr int kFunctionKeys = 24;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<unsigned> ModifierCode(const std::string& lower) {
  for (const Name& name : kModifiers)
    if (lower == name.text) return name.code;
  return std::nullopt;
}

std::optional<unsigned> KeyCode(const std::string& lower) {
  if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0])))
    return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(lower[0])));
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' &&
      lower.find_first_not_of("0123456789", 1) == std::string::npos && lower[1] != '0') {
    const int number = std::stoi(lower.substr(1));
    if (number >= 1 && number <= kFunctionKeys) return kF1 + static_cast<unsigned>(number - 1);
    return std::nullopt;
  }
  for (const Name& name : kKeys)
    if (lower == Lower(name.text)) return name.code;
  return std::nullopt;
}

std::string KeyName(unsigned code) {
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
    return std::string(1, static_cast<char>(code));
  if (code >= kF1 && code < kF1 + kFunctionKeys) return "F" + std::to_string(code - kF1 + 1);
  for (const Name& name : kKeys)
    if (name.code == code) return name.text;
  return "key " + std::to_string(code);
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsAscii(char c) {
  return (static_cast<unsigned char>(c) & 0x80) == 0;
}

// The longest head of `text` of at most `limit` bytes that ends on a whole character. The
// setting holds UTF-8 where Windows runs the program in UTF-8, and the locale's legacy code
// page elsewhere: in UTF-8 a character never starts with a continuation byte; in a legacy
// double-byte code page only a byte below 0x80 surely ends a character (it is a character of
// its own or a trail byte), so there the cut goes back to the last such byte.
std::size_t WholeCharacters(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t cut = limit;
  if (utf8::is_valid(text.begin(), text.end())) {
    while (cut > 0 && IsContinuationByte(text[cut])) --cut;
  } else {
    while (cut > 0 && !IsAscii(text[cut - 1])) --cut;
  }
  return cut;
}

std::string Quoted(const std::string& text, std::size_t length) {
  if (text.size() <= length) return "\"" + text + "\"";
  return "\"" + text.substr(0, WholeCharacters(text, length)) + "...\"";
}

HotkeyNotice NoticeQuoting(const std::string& setting, const HotkeyChoice& choice,
                           HotkeyResult result, const HotkeySetting& which,
                           std::size_t quoted_length) {
  const std::string title = std::string("Querlo: ") + which.name;
  const std::string hotkey = which.name;
  const std::string where = kWhereToChange + std::string(which.key);
  const std::string name = choice.hotkey ? HotkeyText(*choice.hotkey) : which.default_text;
  const std::string why = result == HotkeyResult::Taken ? " is in use by another program"
                                                        : " was not accepted by Windows";
  const std::string change = "\nChange it in " + where + "\n(none: no " + hotkey + ").";
  if (!choice.unreadable)
    return {title + " not available", name + why + ", so Querlo has no " + hotkey + "." + change};
  const std::string unread =
      "The " + hotkey + " " + Quoted(Trim(setting), quoted_length) + " is not understood";
  if (result == HotkeyResult::Registered)
    return {title + " not understood", unread + "; Querlo uses " + name +
                                           " instead.\nWrite it like " + which.default_text +
                                           " in " + where + "."};
  return {title + " not understood",
          unread + ", and " + name + why + ": Querlo has no " + hotkey + "." + change};
}

}  // namespace

std::optional<Hotkey> ParseHotkey(const std::string& text) {
  Hotkey hotkey;
  bool have_key = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t plus = text.find('+', start);
    const std::string part = Lower(Trim(text.substr(start, plus - start)));
    if (part.empty()) return std::nullopt;
    // The key may stand anywhere among the modifiers, but there is only one, and a modifier
    // may not be named twice.
    if (const std::optional<unsigned> modifier = ModifierCode(part)) {
      if (hotkey.modifiers & *modifier) return std::nullopt;
      hotkey.modifiers |= *modifier;
    } else if (const std::optional<unsigned> key = KeyCode(part)) {
      if (have_key) return std::nullopt;
      hotkey.key = *key;
      have_key = true;
    } else {
      return std::nullopt;
    }
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  if (!have_key || (hotkey.modifiers & (kModControl | kModAlt | kModWin)) == 0) return std::nullopt;
  return hotkey;
}

std::string HotkeyText(const Hotkey& hotkey) {
  std::string text;
  if (hotkey.modifiers & kModControl) text += "Ctrl+";
  if (hotkey.modifiers & kModAlt) text += "Alt+";
  if (hotkey.modifiers & kModShift) text += "Shift+";
  if (hotkey.modifiers & kModWin) text += "Win+";
  return text + KeyName(hotkey.key);
}

HotkeyChoice ChooseHotkey(const std::string& setting, const HotkeySetting& which) {
  const std::string trimmed = Trim(setting);
  if (Lower(trimmed) == kNoHotkeyText) return HotkeyChoice{std::nullopt, false};
  if (!trimmed.empty()) {
    if (const std::optional<Hotkey> chosen = ParseHotkey(trimmed))
      return HotkeyChoice{chosen, false};
  }
  return HotkeyChoice{ParseHotkey(which.default_text), !trimmed.empty()};
}

// Windows before 7 does not know the no-repeat flag and refuses the whole call. Which error it
// gives is not documented (ERROR_INVALID_FLAGS, as far as can be told, not the
// ERROR_INVALID_PARAMETER one might expect), so any refusal but "taken" is tried once more
// without the flag. A key held down then repeats the hotkey, which the toggle survives.
HotkeyResult RegisterHotkey(WindowSystem& window_system, WindowHandle window, const Hotkey& hotkey,
                            int id) {
  const HotkeyResult result =
      window_system.RegisterHotKey(window, id, hotkey.modifiers | kModNoRepeat, hotkey.key);
  if (result != HotkeyResult::Refused) return result;
  return window_system.RegisterHotKey(window, id, hotkey.modifiers, hotkey.key);
}

// The longer names of the selection hotkey leave less room in the balloon for the quote.
HotkeyNotice MakeHotkeyNotice(const std::string& setting, const HotkeyChoice& choice,
                              HotkeyResult result, const HotkeySetting& which) {
  HotkeyNotice notice = NoticeQuoting(setting, choice, result, which, kQuotedLength);
  if (notice.text.size() <= kBalloonTextLength) return notice;
  const std::size_t over = notice.text.size() - kBalloonTextLength;
  return NoticeQuoting(setting, choice, result, which,
                       over < kQuotedLength ? kQuotedLength - over : 0);
}

std::vector<unsigned> HotkeyKeys(const Hotkey& hotkey) {
  constexpr unsigned kShiftKey = 0x10, kControlKey = 0x11, kAltKey = 0x12;
  constexpr unsigned kLeftWinKey = 0x5B, kRightWinKey = 0x5C;
  std::vector<unsigned> keys;
  if (hotkey.modifiers & kModControl) keys.push_back(kControlKey);
  if (hotkey.modifiers & kModAlt) keys.push_back(kAltKey);
  if (hotkey.modifiers & kModShift) keys.push_back(kShiftKey);
  if (hotkey.modifiers & kModWin) {
    keys.push_back(kLeftWinKey);
    keys.push_back(kRightWinKey);
  }
  keys.push_back(hotkey.key);
  return keys;
}

}  // namespace querlo
