// The installed browsers from the registry, and the user's folders from the shell.
#pragma once

#include <vector>

#include "browsers/installed_browsers.h"

namespace querlo::browsers {

class Win32BrowserRegistry : public BrowserRegistry {
 public:
  // \Software\Clients\StartMenuInternet of HKCU, then HKLM, each in the 64-bit view and then
  // the 32-bit one: the program is 32-bit, and browsers register in the 64-bit view.
  std::vector<InstalledBrowser> Installed() const override;
  UserFolders Folders() const override;
};

}  // namespace querlo::browsers
