#include "settings/settings_registry_win.h"

#include <windows.h>

#include <vector>

#include "platform/wide_text_win.h"

namespace querlo {

namespace {

std::string SubKey(const std::string& application, const std::string& section) {
  return "Software\\" + application + "\\" + section;
}

// The section's key, opened wide (see Remove) for `access`; null when it is absent.
HKEY OpenSection(const std::string& application, const std::string& section, REGSAM access) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, WideFromUtf8(SubKey(application, section)).c_str(), 0,
                    access, &handle) != ERROR_SUCCESS)
    return nullptr;
  return handle;
}

// Every value name under the key. Gathered before anything is deleted: the indexes of
// RegEnumValue shift under a deletion, which would skip every second value.
std::vector<std::wstring> ValueNames(HKEY handle) {
  std::vector<std::wstring> names;
  std::vector<wchar_t> name(16384);  // the longest value name the registry allows, and its NUL
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    const LONG status =
        RegEnumValueW(handle, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) break;  // ERROR_NO_MORE_ITEMS at the end
    names.emplace_back(name.data(), length);
  }
  return names;
}

}  // namespace

std::string RegistrySettingsStore::Read(const std::string& application, const std::string& section,
                                        const std::string& key, const std::string& fallback) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SubKey(application, section).c_str(), 0, KEY_QUERY_VALUE,
                    &handle) != ERROR_SUCCESS)
    return fallback;
  std::vector<char> buffer(256);
  DWORD type = 0;
  LONG status = ERROR_MORE_DATA;
  // The value may grow between the size query and the read: ask again until it fits.
  for (int attempt = 0; attempt < 8 && status == ERROR_MORE_DATA; ++attempt) {
    DWORD size = static_cast<DWORD>(buffer.size());
    status = RegQueryValueExA(handle, key.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (status == ERROR_MORE_DATA) buffer.resize(size + 1);
    if (status == ERROR_SUCCESS) buffer.resize(size);
  }
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return fallback;
  // A stored string need not end in a NUL; one written by another program may hold several.
  std::string text(buffer.begin(), buffer.end());
  return text.substr(0, text.find('\0'));
}

void RegistrySettingsStore::Write(const std::string& application, const std::string& section,
                                  const std::string& key, const std::string& text) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, SubKey(application, section).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS)
    return;
  const std::string value = text.substr(0, text.find('\0'));
  RegSetValueExA(handle, key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(handle);
}

// Wide, so that the names (the program's own, in UTF-8) reach the registry as meant whatever
// the code page.
void RegistrySettingsStore::Remove(const std::string& application, const std::string& section,
                                   const std::string& key) {
  const HKEY handle = OpenSection(application, section, KEY_SET_VALUE);
  if (handle == nullptr) return;
  RegDeleteValueW(handle, WideFromUtf8(key).c_str());
  RegCloseKey(handle);
}

std::vector<std::string> RegistrySettingsStore::Keys(const std::string& application,
                                                     const std::string& section) {
  const HKEY handle = OpenSection(application, section, KEY_QUERY_VALUE);
  if (handle == nullptr) return {};
  std::vector<std::string> keys;
  for (const std::wstring& name : ValueNames(handle)) keys.push_back(Utf8FromWide(name));
  RegCloseKey(handle);
  return keys;
}

void RegistrySettingsStore::RemoveAll(const std::string& application, const std::string& section) {
  const HKEY handle = OpenSection(application, section, KEY_QUERY_VALUE | KEY_SET_VALUE);
  if (handle == nullptr) return;
  for (const std::wstring& name : ValueNames(handle)) RegDeleteValueW(handle, name.c_str());
  RegCloseKey(handle);
}

}  // namespace querlo
