#include "tray/hotkey.h"

#include <cctype>
#include <cstddef>

namespace querlo {

namespace {

constexpr const char* kWhereToChange = "HKEY_CURRENT_USER\\Software\\Querlo\\System, value hotkey";
// So much of an unreadable setting is quoted back; the rest is cut off with "...".
constexpr std::size_t kQuotedLength = 40;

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

std::string Quoted(const std::string& text) {
  if (text.size() <= kQuotedLength) return "\"" + text + "\"";
  return "\"" + text.substr(0, kQuotedLength) + "...\"";
}

}  // namespace

std::optional<Hotkey> ParseHotkey(const std::string& text) {
  Hotkey hotkey;
  bool have_key = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t plus = text.find('+', start);
    const std::string part = Lower(Trim(text.substr(start, plus - start)));
    // The key comes last; a modifier may not be named twice.
    if (have_key || part.empty()) return std::nullopt;
    if (const std::optional<unsigned> modifier = ModifierCode(part)) {
      if (hotkey.modifiers & *modifier) return std::nullopt;
      hotkey.modifiers |= *modifier;
    } else if (const std::optional<unsigned> key = KeyCode(part)) {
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

HotkeyChoice ChooseHotkey(const std::string& setting) {
  const std::string trimmed = Trim(setting);
  if (Lower(trimmed) == kNoHotkeyText) return HotkeyChoice{std::nullopt, false};
  if (!trimmed.empty()) {
    if (const std::optional<Hotkey> chosen = ParseHotkey(trimmed))
      return HotkeyChoice{chosen, false};
  }
  return HotkeyChoice{ParseHotkey(kDefaultHotkeyText), !trimmed.empty()};
}

HotkeyNotice MakeHotkeyNotice(const std::string& setting, const HotkeyChoice& choice,
                              HotkeyResult result) {
  const std::string name = choice.hotkey ? HotkeyText(*choice.hotkey) : kDefaultHotkeyText;
  const std::string why = result == HotkeyResult::Taken ? " is in use by another program"
                                                        : " was not accepted by Windows";
  const std::string change =
      std::string("\nChange it in ") + kWhereToChange + "\n(none: no hotkey).";
  if (!choice.unreadable)
    return {"Querlo: hotkey not available", name + why + ", so Querlo has no hotkey." + change};
  const std::string unread = "The hotkey " + Quoted(Trim(setting)) + " is not understood";
  if (result == HotkeyResult::Registered)
    return {"Querlo: hotkey not understood", unread + "; Querlo uses " + name +
                                                 " instead.\nWrite it like Ctrl+Alt+Space in " +
                                                 kWhereToChange + "."};
  return {"Querlo: hotkey not understood",
          unread + ", and " + name + why + ": Querlo has no hotkey." + change};
}

}  // namespace querlo
