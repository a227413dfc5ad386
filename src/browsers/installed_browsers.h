// The browsers installed, as Windows lists them in Default apps: their registrations under
// \Software\Clients\StartMenuInternet. And the user's folders their profiles live in.
#pragma once

#include <string>
#include <vector>

namespace querlo::browsers {

struct InstalledBrowser {
  std::string key;              // the registration's key name ("Google Chrome", "Chromium.ABC")
  std::string registered_name;  // its shown name, the key's default value ("Google Chrome")
  std::string program;          // the program of its open command, UTF-8
};

// %LOCALAPPDATA% and %APPDATA%, UTF-8; empty when unknown.
struct UserFolders {
  std::string local_app_data;
  std::string app_data;
};

class BrowserRegistry {
 public:
  virtual ~BrowserRegistry() = default;
  // Read afresh at every call: a browser installed or removed counts at once. Each program
  // once, the first registration found for it kept.
  virtual std::vector<InstalledBrowser> Installed() const = 0;
  virtual UserFolders Folders() const = 0;
};

}  // namespace querlo::browsers
