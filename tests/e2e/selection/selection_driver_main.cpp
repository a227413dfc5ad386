// The other side of the selection hotkey: a window with selected text that holds the front, and
// checks of the clipboard and of the bar once Querlo has copied from it.
//
//   querlo_selection_driver.exe COMMAND [ARGUMENTS] [-- COMMAND [ARGUMENTS]]...
//
//   target [--console] TEXT START END
//                        runs a window (of class ConsoleWindowClass with --console) whose edit
//                        control holds TEXT ("\n" for a line break) with START..END selected,
//                        until it is closed; it counts the Ctrl+C presses it receives
//   front                brings the target window to the front, its edit control focused
//   close-target         closes it
//   where target         prints the target window's centre
//   set-clipboard TEXT   the clipboard: TEXT ("\n" for a line break), and bytes 01 00 02 FF of a
//                        format of this test
//   expect WHAT ...      a check, printing PASS or FAIL; it waits a few seconds to be met:
//     front              the target window is in front
//     terms TEXT         the bar is in front, its terms box holds TEXT with the cursor at its
//                        end and nothing selected
//     label TEXT         the bar's label
//     clipboard TEXT     the clipboard holds TEXT and the test format's bytes as they were set
//     marked yes|no      the clipboard carries ExcludeClipboardContentFromMonitorProcessing
//     copies N           the target received N presses of Ctrl+C
//     hotkey-taken       Ctrl+Alt+Shift+Space is held by another program (Querlo is up)
//     tray               Querlo's tray window exists
//
// The exit status is 1 when any check failed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../driver_checks.h"
#include "bar/bar_window_win.h"
#include "platform/wide_text_win.h"
#include "tray/tray_window_win.h"

namespace {

using namespace querlo;
using e2e::Check;

constexpr const wchar_t* kTargetClass = L"QuerloSelectionTarget";
constexpr const wchar_t* kConsoleClass = L"ConsoleWindowClass";
constexpr const wchar_t* kTargetTitle = L"Querlo selection target";
constexpr const char* kTestFormat = "QuerloSelectionTestFormat";
const std::string kTestBytes("\x01\x00\x02\xff", 4);
// Asked of the target: how many Ctrl+C presses it received; and to come to the front.
constexpr UINT kCopiesMessage = WM_APP + 10;
constexpr UINT kFrontMessage = WM_APP + 11;
constexpr int kEditId = 1;

bool WaitFor(const std::function<bool()>& condition) {
  return e2e::WaitFor(condition, 15000);
}

HWND Target() {
  return FindWindowW(nullptr, kTargetTitle);
}

HWND Bar() {
  return FindWindowA(kBarWindowClass, nullptr);
}

// --- the target window

int g_copies = 0;
HWND g_edit = nullptr;

LRESULT CALLBACK TargetProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kCopiesMessage:
      return g_copies;
    case kFrontMessage:
      SetForegroundWindow(window);
      SetFocus(g_edit);
      return 0;
    case WM_SETFOCUS:
      SetFocus(g_edit);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

std::string WithLineBreaks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\n") == 0) {
      out += "\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

int RunTarget(bool console, const std::string& text, int start, int end) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW description = {};
  description.lpfnWndProc = TargetProcedure;
  description.hInstance = instance;
  description.hCursor = LoadCursor(nullptr, IDC_ARROW);
  description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  description.lpszClassName = console ? kConsoleClass : kTargetClass;
  if (!RegisterClassW(&description)) return 2;
  HWND window =
      // No caption: without a window manager, Wine gives the X keyboard focus only to the
      // windows that it would not leave to one, and xdotool's keys follow the X focus.
      CreateWindowExW(0, description.lpszClassName, kTargetTitle, WS_POPUP | WS_BORDER | WS_VISIBLE,
                      120, 80, 480, 220, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 2;
  g_edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", WideFromUtf8(WithLineBreaks(text)).c_str(),
                           WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_NOHIDESEL, 10, 10, 440, 150,
                           window, reinterpret_cast<HMENU>(kEditId), instance, nullptr);
  SendMessageW(g_edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  SetForegroundWindow(window);
  SetFocus(g_edit);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_KEYDOWN && message.wParam == 'C' && GetKeyState(VK_CONTROL) < 0)
      ++g_copies;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

// --- the clipboard

bool OpenClipboardSoon() {
  return WaitFor([] { return OpenClipboard(nullptr) != 0; });
}

int SetClipboard(const std::string& text) {
  if (!OpenClipboardSoon()) {
    Check(false, "the clipboard opens");
    return 1;
  }
  EmptyClipboard();
  const std::wstring wide = WideFromUtf8(WithLineBreaks(text));
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  HGLOBAL bytes = GlobalAlloc(GMEM_MOVEABLE, kTestBytes.size());
  std::memcpy(GlobalLock(bytes), kTestBytes.data(), kTestBytes.size());
  GlobalUnlock(bytes);
  SetClipboardData(RegisterClipboardFormatA(kTestFormat), bytes);
  CloseClipboard();
  return 0;
}

struct ClipboardState {
  std::string text;
  std::string test_bytes;
  bool marked = false;
};

ClipboardState ReadClipboard() {
  ClipboardState state;
  if (!OpenClipboard(nullptr)) return state;
  if (HANDLE text = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(text))) {
      state.text = Utf8FromWide(wide);
      GlobalUnlock(text);
    }
  }
  if (HANDLE bytes = GetClipboardData(RegisterClipboardFormatA(kTestFormat))) {
    if (const auto* data = static_cast<const char*>(GlobalLock(bytes))) {
      state.test_bytes.assign(data, std::min<SIZE_T>(GlobalSize(bytes), kTestBytes.size()));
      GlobalUnlock(bytes);
    }
  }
  state.marked = IsClipboardFormatAvailable(
                     RegisterClipboardFormatA("ExcludeClipboardContentFromMonitorProcessing")) != 0;
  CloseClipboard();
  return state;
}

// --- checks

// Waits for `seen` to describe what is expected, and says what it saw last.
void Expect(const std::string& what, const std::function<std::string()>& seen,
            const std::string& expected) {
  std::string last;
  const bool met = WaitFor([&] { return (last = seen()) == expected; });
  Check(met, what, met ? "" : "saw " + last + ", expected " + expected);
}

std::string TermsState() {
  HWND bar = Bar();
  if (bar == nullptr) return "no bar";
  HWND box = GetDlgItem(bar, kQueryTextId);
  const std::string text = e2e::Text(box);
  // Across processes only the packed result of EM_GETSEL comes back, not its pointers.
  const LRESULT selection = SendMessageA(box, EM_GETSEL, 0, 0);
  const int start = LOWORD(selection), end = HIWORD(selection);
  const int length = static_cast<int>(SendMessageW(box, WM_GETTEXTLENGTH, 0, 0));
  const bool at_end = start == length && end == length;
  return "'" + text + "'" +
         (at_end ? ""
                 : " selected from " + std::to_string(start) + " to " + std::to_string(end) +
                       " of " + std::to_string(length)) +
         (GetForegroundWindow() == bar ? "" : ", the bar not in front");
}

int RunExpect(const std::vector<std::string>& args) {
  const std::string what = args.size() > 1 ? args[1] : "";
  const std::string value = args.size() > 2 ? args[2] : "";
  if (what == "front") {
    Expect(
        "the target is in front", [] { return GetForegroundWindow() == Target() ? "yes" : "no"; },
        "yes");
  } else if (what == "terms") {
    Expect("the bar is in front with the terms", TermsState, "'" + value + "'");
  } else if (what == "label") {
    Expect(
        "the label", [] { return Bar() ? e2e::Text(GetDlgItem(Bar(), kLabelId)) : "no bar"; },
        value);
  } else if (what == "clipboard") {
    Expect(
        "the clipboard's text and other format",
        [] {
          const ClipboardState state = ReadClipboard();
          return "'" + state.text + "'" + (state.test_bytes == kTestBytes ? "" : " without them");
        },
        "'" + WithLineBreaks(value) + "'");
  } else if (what == "marked") {
    Expect(
        "the clipboard marked for history and sync to leave alone",
        [] { return ReadClipboard().marked ? "yes" : "no"; }, value);
  } else if (what == "copies") {
    Expect(
        "the Ctrl+C presses the target received",
        [] {
          HWND target = Target();
          return target ? std::to_string(SendMessageW(target, kCopiesMessage, 0, 0))
                        : std::string("no target");
        },
        value);
  } else if (what == "hotkey-taken") {
    // Registering it here fails while another program holds it.
    Expect(
        "Ctrl+Alt+Shift+Space is taken",
        [] {
          if (!RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_SPACE))
            return "yes";
          UnregisterHotKey(nullptr, 1);
          return "no";
        },
        "yes");
  } else if (what == "tray") {
    Expect(
        "Querlo's tray window exists",
        [] { return FindWindowA(kTrayWindowClass, nullptr) ? "yes" : "no"; }, "yes");
  } else {
    std::fprintf(stderr, "unknown check: %s\n", what.c_str());
    return 2;
  }
  return 0;
}

int Run(const std::vector<std::string>& args) {
  const std::string& command = args[0];
  if (command == "target" && args.size() >= 4) {
    const bool console = args[1] == "--console";
    const std::size_t at = console ? 2 : 1;
    if (args.size() < at + 3) return 2;
    return RunTarget(console, args[at], std::atoi(args[at + 1].c_str()),
                     std::atoi(args[at + 2].c_str()));
  }
  if (command == "front" || command == "close-target" || command == "where") {
    HWND target = nullptr;
    WaitFor([&] { return (target = Target()) != nullptr; });
    if (target == nullptr) {
      Check(false, "the target window exists");
      return 1;
    }
    if (command == "front") SendMessageW(target, kFrontMessage, 0, 0);
    if (command == "close-target") PostMessageW(target, WM_CLOSE, 0, 0);
    if (command == "where") {
      RECT r = {};
      GetWindowRect(target, &r);
      std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    return 0;
  }
  if (command == "set-clipboard" && args.size() == 2) return SetClipboard(args[1]);
  if (command == "expect") return RunExpect(args);
  std::fprintf(stderr, "unknown command: %s\n", command.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  return e2e::RunCommandGroups(argc, argv, Run);
}
