#include "tray/startup_registry_win.h"

#include <windows.h>

#include <vector>

namespace querlo {

namespace {

// The value's bytes and type; nothing when the key or the value is absent.
std::optional<StartupBytes> ReadValue(const char* key, DWORD& type) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
    return std::nullopt;
  StartupBytes bytes(512);
  LONG status = ERROR_MORE_DATA;
  // The value may grow between the size query and the read: ask again until it fits.
  for (int attempt = 0; attempt < 8 && status == ERROR_MORE_DATA; ++attempt) {
    DWORD size = static_cast<DWORD>(bytes.size());
    status = RegQueryValueExA(handle, kStartupValueName, nullptr, &type, bytes.data(), &size);
    if (status == ERROR_MORE_DATA) bytes.resize(size + 1);
    if (status == ERROR_SUCCESS) bytes.resize(size);
  }
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return bytes;
}

void WriteValue(const char* key, DWORD type, const BYTE* data, std::size_t size) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                      nullptr, &handle, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(handle, kStartupValueName, 0, type, data, static_cast<DWORD>(size));
  RegCloseKey(handle);
}

void DeleteValue(const char* key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS) return;
  RegDeleteValueA(handle, kStartupValueName);
  RegCloseKey(handle);
}

}  // namespace

std::string Win32StartupRegistry::ProgramPath() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) return std::string(path.data(), length);
    path.resize(path.size() * 2);  // truncated: a path longer than MAX_PATH
  }
}

// A Run value that is not text names no program: it is read as empty, the box shows unchecked
// with no line under it, and checking the box replaces the value.
StartupValues Win32StartupRegistry::Read() {
  StartupValues values;
  DWORD type = 0;
  if (const std::optional<StartupBytes> run = ReadValue(kRunKey, type)) {
    std::string text;
    if (type == REG_SZ || type == REG_EXPAND_SZ) text.assign(run->begin(), run->end());
    values.run = text.substr(0, text.find('\0'));
  }
  values.approved = ReadValue(kStartupApprovedKey, type);
  return values;
}

void Win32StartupRegistry::WriteRun(const std::string& command) {
  WriteValue(kRunKey, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()), command.size() + 1);
}

void Win32StartupRegistry::WriteApproved(const StartupBytes& bytes) {
  WriteValue(kStartupApprovedKey, REG_BINARY, bytes.data(), bytes.size());
}

void Win32StartupRegistry::DeleteRun() {
  DeleteValue(kRunKey);
}

void Win32StartupRegistry::DeleteApproved() {
  DeleteValue(kStartupApprovedKey);
}

}  // namespace querlo
