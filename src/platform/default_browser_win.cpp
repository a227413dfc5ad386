#include "platform/default_browser_win.h"

#include <windows.h>

#include <vector>

#include "platform/wide_text_win.h"

namespace querlo {

namespace {

constexpr const wchar_t* kUserChoiceKey =
    L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\https\\UserChoice";
constexpr const wchar_t* kUserClassesKey = L"Software\\Classes\\";
constexpr const wchar_t* kOpenCommandKey = L"\\shell\\open\\command";

std::wstring Expand(const std::wstring& text) {
  std::vector<wchar_t> buffer(text.size() + 1);
  // The result may grow between the size query and the expansion: ask again until it fits.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const DWORD needed =
        ExpandEnvironmentStringsW(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (needed == 0) return text;
    if (needed <= buffer.size()) return std::wstring(buffer.data());
    buffer.resize(needed);
  }
  return text;
}

}  // namespace

std::optional<std::wstring> ReadRegistryString(HKEY root, const std::wstring& sub_key,
                                               const wchar_t* value, REGSAM view) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, sub_key.c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<wchar_t> buffer(256);
  DWORD type = 0;
  LONG status = ERROR_MORE_DATA;
  for (int attempt = 0; attempt < 8 && status == ERROR_MORE_DATA; ++attempt) {
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    status = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                              &bytes);
    if (status == ERROR_MORE_DATA) buffer.resize(bytes / sizeof(wchar_t) + 1);
    if (status == ERROR_SUCCESS) buffer.resize(bytes / sizeof(wchar_t));
  }
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
  // A stored string need not end in a NUL; one written by another program may hold several.
  std::wstring text(buffer.begin(), buffer.end());
  text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
  return type == REG_EXPAND_SZ ? Expand(text) : text;
}

std::optional<std::string> Win32DefaultBrowser::HttpsOpenCommand() const {
  const auto prog_id = ReadRegistryString(HKEY_CURRENT_USER, kUserChoiceKey, L"ProgId");
  if (!prog_id || prog_id->empty()) return std::nullopt;
  // HKCR is the user's classes laid over the machine's, the user's first. Wine's HKCR shows
  // the machine's only, and a browser installed for one user registers in the user's, so
  // those are read here first, as Windows would, and HKCR after.
  auto command =
      ReadRegistryString(HKEY_CURRENT_USER, kUserClassesKey + *prog_id + kOpenCommandKey, nullptr);
  if (!command)
    command = ReadRegistryString(HKEY_CLASSES_ROOT, *prog_id + kOpenCommandKey, nullptr);
  if (!command || command->empty()) return std::nullopt;
  return Utf8FromWide(*command);
}

bool Win32DefaultBrowser::StartProcess(const std::string& program,
                                       const std::string& command_line) const {
  const std::wstring application = WideFromUtf8(program);
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  std::wstring arguments = WideFromUtf8(command_line);
  arguments.push_back(L'\0');
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(application.c_str(), &arguments[0], nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace querlo
