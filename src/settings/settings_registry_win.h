// The settings store on Windows: the current user's registry, one string value per key under
// HKEY_CURRENT_USER\Software\<application>\<section>.
#pragma once

#include <string>
#include <vector>

#include "settings/settings_store.h"

namespace querlo {

class RegistrySettingsStore : public SettingsStore {
 public:
  // A key that is absent, or that holds anything but a string, reads as `fallback`.
  std::string Read(const std::string& application, const std::string& section,
                   const std::string& key, const std::string& fallback) override;
  // Stores a REG_SZ, creating the keys as needed. The text ends at its first NUL, if any.
  void Write(const std::string& application, const std::string& section, const std::string& key,
             const std::string& text) override;
  // Deletes the value; the section's key stays, even when it is left empty.
  void Remove(const std::string& application, const std::string& section,
              const std::string& key) override;
  // Names in UTF-8, as Remove takes them: read wide, whatever the code page.
  std::vector<std::string> Keys(const std::string& application,
                                const std::string& section) override;
  // Every value, the section's key staying, as for Remove.
  void RemoveAll(const std::string& application, const std::string& section) override;
};

}  // namespace querlo
