#include "bar/private_window.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/ascii_case.h"

namespace querlo {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kSeparators = " \t";

// The file name of a path, either kind of slash.
std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == npos ? path : path.substr(slash + 1);
}

// An unquoted path may hold blanks ("C:\Program Files\...\browser.exe %1"): it runs to the
// first ".exe" that ends a word, as the path Windows itself would try first.
std::size_t EndOfUnquotedProgram(std::string_view command) {
  const std::string lower = FoldAscii(command);
  for (std::size_t at = lower.find(".exe"); at != npos; at = lower.find(".exe", at + 1)) {
    const std::size_t end = at + 4;
    if (end == lower.size() || kSeparators.find(lower[end]) != npos) return end;
  }
  return std::min(command.find_first_of(kSeparators), command.size());
}

// The browsers by the stem of their program file, with their switch for a private window.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kBrowsers = {{
    {"chrome", "--incognito"},
    {"chromium", "--incognito"},
    {"brave", "--incognito"},
    {"vivaldi", "--incognito"},
    {"msedge", "--inprivate"},
    {"opera", "--private"},
    {"launcher", "--private"},  // Opera's launcher
    {"firefox", "-private-window"},
    {"librewolf", "-private-window"},
    {"waterfox", "-private-window"},
    {"floorp", "-private-window"},
}};

// Whether the UTF-8 text holds a C0 control, DEL or a C1 control (U+0080 to U+009F, which
// UTF-8 writes as C2 80 to C2 9F).
bool HoldsControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

// RFC 3986's scheme and its colon: a letter, then letters, digits, "+", "-" and ".". Anything
// else in front (a "/" or a "-") Chromium's browsers may read as a switch, since nothing
// like "--" ends their switches before the address.
bool StartsWithScheme(std::string_view address) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const std::size_t colon = address.find(':');
  if (colon == npos || colon == 0 || !letter(address[0])) return false;
  return std::all_of(
      address.begin() + 1, address.begin() + static_cast<std::ptrdiff_t>(colon), [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
      });
}

// The argument in quotes. Backslashes are literal except before a quote, where each stands
// for half of itself: so those before an inner quote, or before the closing one, are doubled.
std::string Quoted(std::string_view argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(2 * backslashes, '\\');
  quoted += '"';
  return quoted;
}

}  // namespace

std::string ProgramOfOpenCommand(std::string_view command) {
  const std::size_t first = command.find_first_not_of(kSeparators);
  if (first == npos) return {};
  command.remove_prefix(first);
  if (command[0] == '"') {
    const std::size_t close = command.find('"', 1);
    return std::string(command.substr(1, close == npos ? npos : close - 1));
  }
  return std::string(command.substr(0, EndOfUnquotedProgram(command)));
}

std::optional<std::string_view> PrivateSwitchFor(std::string_view program) {
  std::string stem = FoldAscii(FileName(program));
  const std::size_t dot = stem.rfind('.');
  if (dot != npos) stem.erase(dot);
  for (const auto& browser : kBrowsers)
    if (browser.first == stem) return browser.second;
  return std::nullopt;
}

std::string QuoteArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == npos)
    return std::string(argument);
  return Quoted(argument);
}

std::string PrivateCommandLine(std::string_view program, std::string_view private_switch,
                               std::string_view address) {
  return '"' + std::string(program) + "\" " + QuoteArgument(private_switch) + ' ' + Quoted(address);
}

std::optional<std::string> RefuseAddress(std::string_view address) {
  if (!address.empty() && address[0] == '-')
    return std::string(
        "The address begins with '-', which the browser would take for an option; not opened.");
  if (!StartsWithScheme(address))
    return std::string(
        "The address does not begin with a scheme such as 'https:', so the browser could take "
        "it for an option; not opened.");
  if (HoldsControl(address))
    return std::string("The address holds a control character; not opened.");
  return std::nullopt;
}

PrivateWindowPlan PlanPrivateWindow(const std::optional<std::string>& open_command,
                                    std::string_view address) {
  PrivateWindowPlan plan;
  if (auto refusal = RefuseAddress(address)) {
    plan.kind = PrivatePlanKind::kRefused;
    plan.why_not = std::move(*refusal);
    return plan;
  }
  plan.program = open_command ? ProgramOfOpenCommand(*open_command) : std::string();
  if (plan.program.empty()) {
    plan.kind = PrivatePlanKind::kNoHandler;
    plan.why_not = "No private window: no browser is registered for web addresses.";
    return plan;
  }
  plan.browser = std::string(FileName(plan.program));
  const auto private_switch = PrivateSwitchFor(plan.program);
  if (!private_switch) {
    plan.kind = PrivatePlanKind::kUnknownBrowser;
    plan.why_not =
        "No private window: Querlo does not know how to ask " + plan.browser + " for one.";
    return plan;
  }
  plan.kind = PrivatePlanKind::kLaunch;
  plan.command_line = PrivateCommandLine(plan.program, *private_switch, address);
  return plan;
}

}  // namespace querlo
