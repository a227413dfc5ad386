// Works querlo.exe's Settings window from outside: opens it with the tray's command, finds its
// controls for real clicks and keys, and checks what they show.
//
//   querlo_settings_driver.exe COMMAND [ARGUMENTS] [-- COMMAND [ARGUMENTS]]...
//
//   command N              WM_COMMAND N to the tray window, as a script sends it; taken when
//                          the tray answers 1 or opens a window of its own meanwhile
//   where CONTROL          prints the centre of a control of the window (or of the window,
//                          for "window")
//   set-recorded FIELD TEXT  puts the hotkey TEXT into a recorder, as keys pressed there would;
//                          for a combination that another program holds, whose keys Windows
//                          hands to that program instead
//   expect WHAT ...        a check, printing PASS or FAIL:
//     window shown|absent|front (one such window, the foreground one), recorded FIELD TEXT (the
//     recorder's keys as a setting writes them; "" for none), text CONTROL TEXT,
//     checked CONTROL 0|1, enabled CONTROL 0|1, focus CONTROL
//
//   CONTROL: hotkey, hotkey-none, hotkey-line, selection, selection-none, selection-line, start,
//   start-line, suggest, icons, history, clear, link, choose, edit, ok, cancel.
//
// A check waits a few seconds for its condition. The exit status is 1 when any check failed.
#include <windows.h>
// After windows.h, on which it depends.
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../driver_checks.h"
#include "res/settings_ids.h"
#include "tray/settings_controller.h"
#include "tray/settings_dialog_win.h"

namespace {

using namespace querlo;

using e2e::Check;
using e2e::Text;

bool WaitFor(const std::function<bool()>& condition, int milliseconds = e2e::kStateWaitMs) {
  return e2e::WaitFor(condition, milliseconds);
}

struct Named {
  const char* name;
  int id;
};
constexpr Named kControls[] = {
    {"hotkey", IDC_HOTKEY},
    {"hotkey-none", IDC_HOTKEY_NONE},
    {"hotkey-line", IDC_HOTKEY_LINE},
    {"selection", IDC_SELECTION_HOTKEY},
    {"selection-none", IDC_SELECTION_NONE},
    {"selection-line", IDC_SELECTION_LINE},
    {"start", IDC_START_AT_SIGN_IN},
    {"start-line", IDC_START_LINE},
    {"suggest", IDC_SUGGEST},
    {"icons", IDC_ICONS},
    {"history", IDC_KEEP_HISTORY},
    {"clear", IDC_CLEAR_HISTORY},
    {"link", IDC_LINK_FILE},
    {"choose", IDC_CHOOSE_LINK_FILE},
    {"edit", IDC_EDIT_LINK_FILE},
    {"ok", IDOK},
    {"cancel", IDCANCEL},
};

int ControlId(const std::string& name) {
  for (const Named& control : kControls)
    if (name == control.name) return control.id;
  return 0;
}

struct Found {
  std::vector<HWND> windows;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  if (IsWindowVisible(window) && std::string(name) == "#32770" && Text(window) == kSettingsCaption)
    reinterpret_cast<Found*>(data)->windows.push_back(window);
  return TRUE;
}

// Every visible Settings window.
std::vector<HWND> Windows() {
  Found found;
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

HWND Window() {
  const std::vector<HWND> windows = Windows();
  return windows.empty() ? nullptr : windows.front();
}

HWND WaitWindow() {
  HWND window = nullptr;
  WaitFor([&] { return (window = Window()) != nullptr; });
  if (window == nullptr) Check(false, "the Settings window is open");
  return window;
}

HWND Control(const std::string& name) {
  HWND window = WaitWindow();
  if (window == nullptr) return nullptr;
  HWND control = ControlId(name) != 0 ? GetDlgItem(window, ControlId(name)) : nullptr;
  if (control == nullptr) Check(false, "the Settings window has the control " + name);
  return control;
}

std::string Recorded(HWND recorder) {
  const auto word = static_cast<unsigned>(SendMessageA(recorder, HKM_GETHOTKEY, 0, 0) & 0xFFFF);
  const std::optional<Hotkey> hotkey = HotkeyOfRecorder(word);
  return hotkey ? HotkeyText(*hotkey) : "";
}

HWND Focused(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void Command(unsigned id) {
  e2e::SendTrayCommand(id, [] { return Windows().size(); });
}

int Expect(const std::string& what, const std::string& a, const std::string& b) {
  if (what == "window") {
    const bool ok = WaitFor([&] {
      const std::vector<HWND> windows = Windows();
      if (a == "absent") return windows.empty();
      if (windows.size() != 1) return false;
      return a != "front" || GetForegroundWindow() == windows.front();
    });
    Check(ok, "the Settings window is " + a, std::to_string(Windows().size()) + " open");
    return 0;
  }
  HWND control = Control(a);
  if (control == nullptr) return 1;
  std::string seen;
  bool ok = false;
  if (what == "recorded" || what == "text") {
    ok = WaitFor([&] { return (seen = what == "text" ? Text(control) : Recorded(control)) == b; });
  } else if (what == "checked") {
    ok = WaitFor([&] {
      seen = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0";
      return seen == b;
    });
  } else if (what == "enabled") {
    ok = WaitFor([&] { return (seen = IsWindowEnabled(control) ? "1" : "0") == b; });
  } else if (what == "focus") {
    ok = WaitFor([&] { return Focused(GetParent(control)) == control; });
    if (!ok) seen = "the focus elsewhere";
  } else {
    std::fprintf(stderr, "unknown check %s\n", what.c_str());
    return 2;
  }
  Check(ok, what + " " + a + " " + b, seen);
  return 0;
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  const std::string a = args.size() > 1 ? args[1] : "";
  const std::string b = args.size() > 2 ? args[2] : "";
  if (command == "command") {
    Command(static_cast<unsigned>(std::atoi(a.c_str())));
    return 0;
  }
  if (command == "where") {
    HWND target = a == "window" ? WaitWindow() : Control(a);
    if (target == nullptr) return 1;
    RECT r = {0, 0, 0, 0};
    GetWindowRect(target, &r);
    std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return 0;
  }
  if (command == "expect") return Expect(a, b, args.size() > 3 ? args[3] : "");
  if (command == "set-recorded") {
    HWND recorder = Control(a);
    const std::optional<Hotkey> hotkey = ParseHotkey(b);
    if (recorder == nullptr || !hotkey) return 1;
    SendMessageA(recorder, HKM_SETHOTKEY, RecorderWord(*hotkey), 0);
    return 0;
  }
  std::fprintf(stderr, "unknown command %s\n", command.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  return querlo::e2e::RunCommandGroups(argc, argv, Run);
}
