// Reads the query bar's drop-down of past searches and the searches stored, as the user and
// the registry see them.
//
//   querlo_history_driver.exe COMMAND [ARGUMENTS] [-- COMMAND [ARGUMENTS]]...
//
//   expect drop-down shown|hidden
//   expect drop-down below|above    its top at the terms box's bottom, or its bottom at the top
//   expect drop-down style          no activation, no taskbar button, topmost exactly when the
//                                   bar is
//   expect entries EXACT            the entries shown, joined with "|"
//   expect terms EXACT              the terms box's text
//   expect typing                   the bar active, the keyboard in its terms box
//   expect history EXACT            HKCU\Software\Querlo\History "1", "2", ... joined with "|"
//   where entry N                   prints the centre of entry N (of the first group)
//
// A check waits a few seconds for its condition. The exit status is 1 when any check failed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../driver_checks.h"
#include "bar/bar_window_win.h"
#include "bar/drop_down_win.h"

namespace {

using namespace querlo;
using e2e::Check;
using e2e::Text;

HWND Bar() {
  return FindWindowA(kBarWindowClass, nullptr);
}

HWND TermsBox() {
  HWND bar = Bar();
  return bar != nullptr ? GetDlgItem(bar, kQueryTextId) : nullptr;
}

HWND DropDown() {
  return FindWindowA(kDropDownWindowClass, nullptr);
}

std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "|") + part;
  return joined;
}

std::vector<std::string> Entries() {
  std::vector<std::string> entries;
  const std::string text = Text(DropDown());
  std::size_t start = 0;
  while (!text.empty() && start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    entries.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

std::string Stored() {
  std::vector<std::string> values;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Querlo\\History", 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    return "";
  for (int i = 1;; ++i) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    const std::wstring name = std::to_wstring(i);
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                         &size) != ERROR_SUCCESS)
      break;
    char utf8[4096] = {};
    WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8, sizeof utf8, nullptr, nullptr);
    values.emplace_back(utf8);
  }
  RegCloseKey(key);
  return Join(values);
}

RECT Rect(HWND window) {
  RECT rect = {0, 0, 0, 0};
  if (window != nullptr) GetWindowRect(window, &rect);
  return rect;
}

bool Topmost(HWND window) {
  return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// What a check compares: a description of the present state, read again until it matches.
std::string Seen(const std::string& what, const std::string& which) {
  HWND drop_down = DropDown();
  if (what == "drop-down" && (which == "shown" || which == "hidden"))
    return drop_down != nullptr && IsWindowVisible(drop_down) ? "shown" : "hidden";
  if (what == "drop-down" && (which == "below" || which == "above")) {
    const RECT box = Rect(TermsBox()), list = Rect(drop_down);
    if (list.top == box.bottom && list.left == box.left) return "below";
    if (list.bottom == box.top && list.left == box.left) return "above";
    char place[96];
    std::snprintf(place, sizeof place, "at %ld,%ld-%ld,%ld, the box at %ld,%ld-%ld,%ld", list.left,
                  list.top, list.right, list.bottom, box.left, box.top, box.right, box.bottom);
    return place;
  }
  if (what == "drop-down" && which == "style") {
    const LONG ex = GetWindowLongA(drop_down, GWL_EXSTYLE);
    std::string faults;
    if (!(ex & WS_EX_NOACTIVATE)) faults += " activates";
    if (!(ex & WS_EX_TOOLWINDOW)) faults += " taskbar";
    if (Topmost(drop_down) != Topmost(Bar())) faults += " topmost";
    return faults.empty() ? "style" : "wrong:" + faults;
  }
  if (what == "entries") return Join(Entries());
  if (what == "terms") return Text(TermsBox());
  if (what == "history") return Stored();
  if (what == "typing") {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    HWND bar = Bar();
    GetGUIThreadInfo(GetWindowThreadProcessId(bar, nullptr), &info);
    if (GetForegroundWindow() != bar) return "the bar is not in front";
    return info.hwndFocus == TermsBox() ? "typing" : "the focus is elsewhere";
  }
  return "(unknown check " + what + ")";
}

int Expect(const std::string& what, const std::string& which) {
  const std::string expected = what == "typing" ? "typing" : which;
  std::string seen;
  const bool ok =
      e2e::WaitFor([&] { return (seen = Seen(what, which)) == expected; }, e2e::kStateWaitMs);
  Check(ok, what + " " + expected, ok ? "" : "got '" + seen + "'");
  return 0;
}

void WhereEntry(int index) {
  HWND drop_down = DropDown();
  const int count = static_cast<int>(Entries().size());
  RECT inner = {};
  GetClientRect(drop_down, &inner);
  if (count == 0 || !IsWindowVisible(drop_down)) {
    Check(false, "the drop-down is open");
    return;
  }
  const int row = inner.bottom / count;
  POINT centre = {inner.right / 2, index * row + row / 2};
  ClientToScreen(drop_down, &centre);
  std::printf("%ld %ld\n", centre.x, centre.y);
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  const std::string a = args.size() > 1 ? args[1] : "";
  const std::string b = args.size() > 2 ? args[2] : "";
  if (command == "expect") return Expect(a, b);
  if (command == "where" && a == "entry") {
    WhereEntry(std::atoi(b.c_str()));
    return 0;
  }
  Check(false, "a known command", command);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  return e2e::RunCommandGroups(argc, argv, Run);
}
