// The default browser from the registry of the current user, started with CreateProcessW.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/default_browser.h"

namespace querlo {

// A string value (REG_SZ, or REG_EXPAND_SZ expanded), up to its first NUL; none when the key
// or value is absent or holds anything else. `view`: KEY_WOW64_64KEY or KEY_WOW64_32KEY, or 0
// for the process's own.
std::optional<std::wstring> ReadRegistryString(HKEY root, const std::wstring& sub_key,
                                               const wchar_t* value, REGSAM view = 0);

class Win32DefaultBrowser : public DefaultBrowser {
 public:
  // The ProgId chosen under
  // HKCU\Software\Microsoft\Windows\Shell\Associations\UrlAssociations\https\UserChoice,
  // then the default value of HKCR\<ProgId>\shell\open\command.
  std::optional<std::string> HttpsOpenCommand() const override;
  bool StartProcess(const std::string& program, const std::string& command_line) const override;
};

}  // namespace querlo
