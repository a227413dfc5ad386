// The browsers Querlo knows by name: how each is told apart among the installed ones, what the
// user calls it, and where it keeps its profiles.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "browsers/browser_profiles.h"
#include "browsers/installed_browsers.h"

namespace querlo {
class FileSystem;
}

namespace querlo::browsers {

enum class ProfileKind {
  kNone,      // no profiles Querlo can pick (Opera)
  kChromium,  // Local State in a user-data folder under %LOCALAPPDATA%
  kFirefox,   // profiles.ini in a folder under %APPDATA%
};

struct KnownBrowser {
  std::string_view name;                     // as Browsers.txt names it: "chrome"
  std::string_view short_name;               // as the user knows it: "Chrome"
  std::array<std::string_view, 2> programs;  // its program's file names; empty: by registration
  ProfileKind profiles;
  std::string_view folder;  // of the profiles, inside %LOCALAPPDATA% or %APPDATA%
};

const std::vector<KnownBrowser>& KnownBrowsers();

// By its name, ASCII letters in either case; null for a name this table does not hold.
const KnownBrowser* FindKnownBrowser(std::string_view name);

// Which known browser an installed one is: by the file name of its program, and Chromium by
// its registration (its program is chrome.exe too). Null for one this table does not know.
const KnownBrowser* KnownBrowserOf(const InstalledBrowser& installed);

// The first of `installed` that is `known`; null when it is not installed.
const InstalledBrowser* FindInstalled(const KnownBrowser& known,
                                      const std::vector<InstalledBrowser>& installed);

// The browser's profiles, read from its files now.
std::vector<BrowserProfile> ProfilesOf(const KnownBrowser& known, const FileSystem& files,
                                       const UserFolders& folders);

// The file name of a path, either kind of slash.
std::string_view FileNameOf(std::string_view path);

}  // namespace querlo::browsers
