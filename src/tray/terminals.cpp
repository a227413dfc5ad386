#include "tray/terminals.h"

#include <string_view>

#include "platform/ascii_case.h"

namespace querlo {

namespace {

// Classes as the programs register them, and their programs' file names; a program whose
// class is not documented, or which the user may change, is known by its file alone.
constexpr const char* kBuiltIn[] = {
    "ConsoleWindowClass",             // the console host: cmd, PowerShell
    "CASCADIA_HOSTING_WINDOW_CLASS",  // Windows Terminal
    "WindowsTerminal.exe",            // Windows Terminal, its Preview and Canary builds too
    "mintty",                         // Git Bash, MSYS2, Cygwin: class and program
    "PuTTY",                          // class and program
    "kitty.exe",
    "kitty_portable.exe",
    "VirtualConsoleClass",  // ConEmu's window, Cmder's too
    "ConEmu.exe",
    "ConEmu64.exe",
    "MobaXterm*",  // MobaXterm.exe, and the portable MobaXterm_Personal_<version>.exe
    "alacritty.exe",
    "org.wezfurlong.wezterm",  // WezTerm's class, unless started with --class
    "wezterm-gui.exe",
    "SecureCRT.exe",
    "Xshell.exe",
};

constexpr std::string_view kExe = ".exe";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool Matches(std::string_view name, std::string_view entry) {
  if (name.empty() || entry.empty()) return false;
  if (entry.back() == '*')
    return StartsWithIgnoringAsciiCase(name, entry.substr(0, entry.size() - 1));
  if (EqualsIgnoringAsciiCase(name, entry)) return true;
  return name.size() > kExe.size() &&
         EqualsIgnoringAsciiCase(name.substr(name.size() - kExe.size()), kExe) &&
         EqualsIgnoringAsciiCase(name.substr(0, name.size() - kExe.size()), entry);
}

bool Named(const FrontWindow& front, std::string_view entry) {
  entry = Trimmed(entry);
  return Matches(front.window_class, entry) || Matches(front.image_name, entry);
}

}  // namespace

bool IsTerminal(const FrontWindow& front, const std::string& user_list) {
  for (const char* entry : kBuiltIn)
    if (Named(front, entry)) return true;
  std::string_view rest = user_list;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    if (Named(front, rest.substr(0, end))) return true;
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return false;
}

}  // namespace querlo
