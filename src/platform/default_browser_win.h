// The default browser from the registry of the current user, started with CreateProcessW.
#pragma once

#include <optional>
#include <string>

#include "platform/default_browser.h"

namespace querlo {

class Win32DefaultBrowser : public DefaultBrowser {
 public:
  // The ProgId chosen under
  // HKCU\Software\Microsoft\Windows\Shell\Associations\UrlAssociations\https\UserChoice,
  // then the default value of HKCR\<ProgId>\shell\open\command.
  std::optional<std::string> HttpsOpenCommand() const override;
  bool StartProcess(const std::string& program, const std::string& command_line) const override;
};

}  // namespace querlo
