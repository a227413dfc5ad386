/*
 * Lists the browsers registered with Windows and finds the two application data folders of the
 * user. Installed goes through both registry roots in both views, and AddRegistrations adds to one
 * shared list, so the order of the passes decides which registration of a program is kept. SubKeys
 * collects the key names first, and the values are then read key by key. Whatever cannot be read
 * is left out or comes back empty; no error reaches the caller.
 */
#include "browsers/browser_registry_win.h"

#include <windows.h>

#include <shlobj.h>

#include <string>

#include "bar/private_window.h"
#include "platform/ascii_case.h"
#include "platform/default_browser_win.h"
#include "platform/wide_text_win.h"

namespace querlo::browsers {

namespace {

constexpr const wchar_t* kClientsKey = L"Software\\Clients\\StartMenuInternet";
// More registrations than this under one key are not looked at.
constexpr DWORD kMaxRegistrations = 256;

// Closes the key when the scope ends.
class ScopedKey {
 public:
  ScopedKey(HKEY root, const wchar_t* path, REGSAM access) {
    // A failed open leaves the key null, which get() passes on and the destructor tests.
    if (RegOpenKeyExW(root, path, 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~ScopedKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  // A copy would close the same handle a second time.
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

std::vector<std::wstring> SubKeys(HKEY root, REGSAM view) {
  std::vector<std::wstring> names;
  const ScopedKey clients(root, kClientsKey, KEY_ENUMERATE_SUB_KEYS | view);
  if (clients.get() == nullptr) return names;
  for (DWORD index = 0; index < kMaxRegistrations; ++index) {
    wchar_t name[256];
    // RegEnumKeyExW overwrites the length with the size of the name it found, so it is set anew
    // for each call. Key names have at most 255 characters, which fit with the closing null.
    DWORD length = 256;
    const LONG status =
        RegEnumKeyExW(clients.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    // Other failures skip just that index; the loop still ends at kMaxRegistrations.
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status == ERROR_SUCCESS) names.emplace_back(name, length);
  }
  return names;
}

// Each program once: the same browser is often registered in both views, or for the user and
// for the machine.
bool Listed(const std::vector<InstalledBrowser>& browsers, const std::string& program) {
  for (const InstalledBrowser& browser : browsers)
    if (EqualsIgnoringAsciiCase(browser.program, program)) return true;
  return false;
}

void AddRegistrations(HKEY root, REGSAM view, std::vector<InstalledBrowser>& browsers) {
  for (const std::wstring& key : SubKeys(root, view)) {
    const std::wstring path = std::wstring(kClientsKey) + L"\\" + key;
    const auto command = ReadRegistryString(root, path + L"\\shell\\open\\command", nullptr, view);
    // A registration without an open command gives no program to start.
    if (!command) continue;
    InstalledBrowser browser;
    browser.key = Utf8FromWide(key);
    const auto name = ReadRegistryString(root, path, nullptr, view);
    browser.registered_name = name && !name->empty() ? Utf8FromWide(*name) : browser.key;
    browser.program = ProgramOfOpenCommand(Utf8FromWide(*command));
    // Checked against what earlier passes found as well, so the first registration of a program
    // stays and its name is the one kept.
    if (browser.program.empty() || Listed(browsers, browser.program)) continue;
    browsers.push_back(std::move(browser));
  }
}

std::string ShellFolder(int id) {
  wchar_t path[MAX_PATH] = {};
  // S_FALSE, the answer for a folder that does not exist, counts as unknown too. ProfilesOf tests
  // for the empty string.
  if (SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
  return Utf8FromWide(path);
}

}  // namespace

std::vector<InstalledBrowser> Win32BrowserRegistry::Installed() const {
  std::vector<InstalledBrowser> browsers;
  // The user's own registrations come before the machine's, so they win when both name the same
  // program.
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
      AddRegistrations(root, view, browsers);
  return browsers;
}

UserFolders Win32BrowserRegistry::Folders() const {
  // The order follows the members of UserFolders: local first, then roaming.
  return {ShellFolder(CSIDL_LOCAL_APPDATA), ShellFolder(CSIDL_APPDATA)};
}

}  // namespace querlo::browsers
