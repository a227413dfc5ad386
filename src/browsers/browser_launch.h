// How a search opens in the browser Browsers.txt gives its engine: which program, with which
// command line, or the default browser and the words that say why.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "browsers/installed_browsers.h"

namespace querlo {
class FileSystem;
}

namespace querlo::browsers {

// BROWSER as Browsers.txt writes it:
//   chrome              a known browser by its name (known_browsers.h)
//   chrome:Work         ...with one of its profiles, by the name the browser shows
//   default             the default browser
//   "C:\x\b.exe" -a %1  a program and its own arguments, %1 for the address (an unquoted path
//                       is taken up to its ".exe")
struct BrowserChoice {
  enum class Kind { kDefault, kNamed, kProgram };
  Kind kind = Kind::kDefault;
  std::string name;       // kNamed, as written
  std::string profile;    // kNamed; empty: none asked for
  std::string program;    // kProgram
  std::string arguments;  // kProgram: what follows the program
};

BrowserChoice ParseBrowser(std::string_view text);

struct BrowserLaunch {
  bool by_default = true;    // open as without a rule: the default browser
  std::string program;       // otherwise start this...
  std::string command_line;  // ...with this, argument 0 included
  std::string browser;       // the browser's short name, or the program's file name
  std::string note;          // what the label says afterwards; empty: nothing
};

// The words for a browser or profile that is not there.
std::string NotFoundNote(std::string_view browser, std::string_view profile = {});

// How `address` (UTF-8, checked by the caller) opens for BROWSER `choice` (none: no rule),
// `private_window` when the user asked for one. Reads the registry's browsers and the
// profiles' files now, so that a change counts at the next search.
BrowserLaunch PlanBrowserLaunch(const std::optional<std::string>& choice, std::string_view address,
                                bool private_window, const BrowserRegistry& registry,
                                const FileSystem& files);

}  // namespace querlo::browsers
