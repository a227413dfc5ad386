// Opening a search in a private window of the default browser: the program taken from the
// browser's registered open command, the browser's own switch for a private window, and a
// command line that Windows programs split back into exactly those arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace querlo {

// The program of a shell open command, without its own arguments:
//   "C:\Program Files\Google\Chrome\Application\chrome.exe" --single-argument %1
//   C:\PROGRA~1\Mozilla\firefox.exe -osint -url "%1"
//   C:\Program Files\Browser\browser.exe %1      (unquoted, blanks and all)
// Empty when the command names none.
std::string ProgramOfOpenCommand(std::string_view command);

// The switch that asks the browser at `program` for a private window, from its file name
// without ".exe" in any case; none for a browser this table does not know.
std::optional<std::string_view> PrivateSwitchFor(std::string_view program);

// One argument as CommandLineToArgvW reads it back: as it is when it holds no blank, tab,
// line feed, vertical tab or quote and is not empty; else in quotes, with each quote escaped
// and the backslashes before a quote (or before the closing quote) doubled.
std::string QuoteArgument(std::string_view argument);

// `"PROGRAM" SWITCH "ADDRESS"`: the address always quoted, so it is exactly one argument.
std::string PrivateCommandLine(std::string_view program, std::string_view private_switch,
                               std::string_view address);

// Why `address` (UTF-8) must not be handed to a browser, or none. It must begin with a scheme
// and its colon (RFC 3986: a letter, then letters, digits, "+", "-" or "."): one that starts
// with "-", or with "/" on Windows, the browser would read as an option. A control character
// (C0, DEL or C1) has no place in an address.
std::optional<std::string> RefuseAddress(std::string_view address);

enum class PrivatePlanKind {
  kLaunch,          // start `program` with `command_line`
  kNoHandler,       // no program is registered for https
  kUnknownBrowser,  // the program has no private-window switch that we know of
  kRefused,         // the address is unsafe to pass on (see RefuseAddress)
};

struct PrivateWindowPlan {
  PrivatePlanKind kind = PrivatePlanKind::kNoHandler;
  std::string program;       // the handler's program, where there is one
  std::string command_line;  // kLaunch only
  std::string browser;       // the program's file name, as named in `why_not`
  std::string why_not;       // a sentence for the user; empty for kLaunch
};

// What to do for a private window on `address`, given the open command of the https handler
// (none when no handler is registered).
PrivateWindowPlan PlanPrivateWindow(const std::optional<std::string>& open_command,
                                    std::string_view address);

}  // namespace querlo
