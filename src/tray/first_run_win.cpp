#include "tray/first_run_win.h"

#include <windows.h>

#include <string>

#include "settings/settings_store.h"

namespace querlo {

namespace {

std::string ApplicationKey() {
  return std::string("Software\\") + kAppName;
}

}  // namespace

// Only a key that is not there makes a first run: one that cannot be opened for another reason
// (its rights, a registry under repair) would otherwise bring the word up at every start.
bool RegistryFirstRunMark::Present() {
  HKEY handle = nullptr;
  const LONG status =
      RegOpenKeyExA(HKEY_CURRENT_USER, ApplicationKey().c_str(), 0, KEY_QUERY_VALUE, &handle);
  if (status == ERROR_SUCCESS) RegCloseKey(handle);
  return status != ERROR_FILE_NOT_FOUND;
}

}  // namespace querlo
