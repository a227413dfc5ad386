// Reads and writes the texts of the bar and of the program's dialogs in any script, through
// the wide calls only: they keep every character whatever code page either process uses.
// Arguments arrive as UTF-8 from the shell and are taken from the wide command line.
//
//   querlo_unicode_driver.exe COMMAND [ARGUMENTS] [-- COMMAND [ARGUMENTS]]...
//
//   items EXACT              the bar's list, its items joined with "|"
//   label EXACT              the bar's label
//   terms EXACT              the bar's text box
//   message TITLE EXACT      a dialog titled TITLE shows the static text EXACT
//   choose TITLE PATH        types PATH into the open-file dialog TITLE and presses Open
//   setting SECTION KEY EXACT  HKCU\Software\Querlo\SECTION, value KEY (empty when absent)
//
// Every check waits a few seconds and prints one PASS or FAIL line; the exit status is 1 when
// any check failed.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../driver_checks.h"
#include "bar/bar_window_win.h"

namespace {

using querlo::e2e::Check;

std::string Utf8(const std::wstring& wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], length,
                        nullptr, nullptr);
  return utf8;
}

std::wstring WideText(HWND window) {
  wchar_t buffer[2048] = {};
  const LRESULT length = SendMessageW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(buffer));
  return std::wstring(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::wstring WideItems(HWND combo) {
  std::wstring joined;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t item[1024] = {};
    const LRESULT length =
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
    joined += (i == 0 ? L"" : L"|") +
              std::wstring(item, length > 0 ? static_cast<std::size_t>(length) : 0);
  }
  return joined;
}

HWND BarControl(int id) {
  HWND bar = FindWindowA(querlo::kBarWindowClass, nullptr);
  return bar != nullptr ? GetDlgItem(bar, id) : nullptr;
}

struct DialogSearch {
  std::wstring title;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  wchar_t window_class[16] = {};
  GetClassNameW(window, window_class, 16);
  if (IsWindowVisible(window) && std::wstring(window_class) == L"#32770" &&
      WideText(window) == search->title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND Dialog(const std::wstring& title) {
  DialogSearch search{title, nullptr};
  EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK AddChild(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

bool DialogShows(HWND dialog, const std::wstring& text) {
  std::vector<HWND> children;
  EnumChildWindows(dialog, AddChild, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children)
    if (WideText(child) == text) return true;
  return false;
}

// Checks that `read` gives `expected` within a few seconds; the FAIL line shows the last text.
void Expect(const std::string& what, const std::function<std::wstring()>& read,
            const std::wstring& expected) {
  std::wstring seen;
  const bool ok =
      querlo::e2e::WaitFor([&] { return (seen = read()) == expected; }, querlo::e2e::kStateWaitMs);
  Check(ok, what + " is '" + Utf8(expected) + "'", ok ? "" : "got '" + Utf8(seen) + "'");
}

std::wstring Setting(const std::wstring& section, const std::wstring& key) {
  const std::wstring path = L"Software\\Querlo\\" + section;
  wchar_t value[2048] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
    return std::wstring();
  const LONG got = RegQueryValueExW(handle, key.c_str(), nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(handle);
  return got == ERROR_SUCCESS ? std::wstring(value) : std::wstring();
}

void Choose(const std::wstring& title, const std::wstring& path) {
  HWND dialog = nullptr;
  querlo::e2e::WaitFor([&] { return (dialog = Dialog(title)) != nullptr; },
                       querlo::e2e::kStateWaitMs);
  Check(dialog != nullptr, "the dialog \"" + Utf8(title) + "\" is shown");
  if (dialog == nullptr) return;
  HWND name = GetDlgItem(dialog, 0x47C);                  // cmb13, the file name box
  if (name == nullptr) name = GetDlgItem(dialog, 0x480);  // edt1, in older dialogs
  Check(name != nullptr, "the chooser has a file name field");
  SetWindowTextW(name, path.c_str());
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

int Run(const std::vector<std::wstring>& args) {
  const std::wstring command = args[0];
  const std::wstring a = args.size() > 1 ? args[1] : L"";
  const std::wstring b = args.size() > 2 ? args[2] : L"";
  const struct {
    const wchar_t* name;
    int id;
  } kControls[] = {
      {L"items", querlo::kComboId}, {L"label", querlo::kLabelId}, {L"terms", querlo::kQueryTextId}};
  for (const auto& control : kControls) {
    if (command != control.name) continue;
    const bool list = control.id == querlo::kComboId;
    Expect(
        "the bar's " + Utf8(command),
        [&] {
          HWND window = BarControl(control.id);
          return window == nullptr ? std::wstring(L"(no bar)")
                 : list            ? WideItems(window)
                                   : WideText(window);
        },
        a);
    return 0;
  }
  if (command == L"message") {
    Expect(
        "the dialog \"" + Utf8(a) + "\"",
        [&] {
          HWND dialog = Dialog(a);
          if (dialog == nullptr) return std::wstring(L"(no dialog)");
          return DialogShows(dialog, b) ? b : std::wstring(L"(other texts)");
        },
        b);
    return 0;
  }
  if (command == L"setting") {
    const std::wstring expected = args.size() > 3 ? args[3] : L"";
    Expect(
        "the setting " + Utf8(a) + "/" + Utf8(b), [&] { return Setting(a, b); }, expected);
    return 0;
  }
  if (command == L"choose") {
    Choose(a, b);
    return 0;
  }
  Check(false, "a known command", Utf8(command));
  return 2;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  int status = 0;
  std::vector<std::wstring> command;
  for (int i = 1; i <= argc; ++i) {
    if (i < argc && std::wstring(argv[i]) != L"--") {
      command.emplace_back(argv[i]);
      continue;
    }
    if (!command.empty()) status = std::max(status, Run(command));
    command.clear();
  }
  LocalFree(argv);
  return std::max(status, querlo::e2e::FailedChecks() != 0 ? 1 : 0);
}
