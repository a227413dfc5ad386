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
//   bench PRESSES MARGIN CLIPBOARD
//                        the selection hotkey against the plain one, both sent with SendInput
//                        from the target in front: PRESSES plain presses, each timed until
//                        the bar is in front, then PRESSES selection presses in a row, each of
//                        another word of the target's text, timed until the bar's terms box
//                        holds it. Each selection press must come within MARGIN ms of the
//                        plain presses' median, and leave the clipboard holding CLIPBOARD
//                        and the test format's bytes, as set-clipboard set them
//
// The exit status is 1 when any check failed.
#include <windows.h>

#include <algorithm>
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
  bool opened = false;
  std::string text;
  std::string test_bytes;
  bool marked = false;
};

ClipboardState ReadClipboard() {
  ClipboardState state;
  if (!OpenClipboard(nullptr)) return state;
  state.opened = true;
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

// --- the benchmark

double NowMilliseconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The hotkey's keys down, then up, as a user's press: Ctrl, Alt (and Shift), Space.
void PressHotkey(bool shift) {
  std::vector<WORD> keys = {VK_CONTROL, VK_MENU};
  if (shift) keys.push_back(VK_SHIFT);
  keys.push_back(VK_SPACE);
  std::vector<INPUT> inputs(2 * keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    INPUT& down = inputs[i];
    INPUT& up = inputs[inputs.size() - 1 - i];
    down.type = up.type = INPUT_KEYBOARD;
    down.ki.wVk = up.ki.wVk = keys[i];
    up.ki.dwFlags = KEYEVENTF_KEYUP;
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// How long from the press until `seen` says `expected`, polled without a pause: a sleep's
// slice would be most of what is timed. Negative when it was not met.
double TimePress(bool shift, const std::function<std::string()>& seen, const std::string& expected,
                 std::string& last) {
  const double start = NowMilliseconds();
  PressHotkey(shift);
  while ((last = seen()) != expected) {
    if (NowMilliseconds() - start > e2e::kStateWaitMs) return -1;
    Sleep(0);
  }
  return NowMilliseconds() - start;
}

// Querlo's program, to know when it is done with a press: its thread waits for input again.
HANDLE QuerloProcess() {
  DWORD process = 0;
  GetWindowThreadProcessId(FindWindowA(kTrayWindowClass, nullptr), &process);
  return OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, process);
}

// Once Querlo is done with the press before: it may still be bringing its bar up, and would
// take the front back. Asked again while the target is not there.
bool TargetToFront(HANDLE querlo) {
  return WaitFor([querlo] {
    WaitForInputIdle(querlo, e2e::kStateWaitMs);
    if (GetForegroundWindow() == Target()) return true;
    SendMessageW(Target(), kFrontMessage, 0, 0);
    return false;
  });
}

std::string BarInFront() {
  return Bar() != nullptr && GetForegroundWindow() == Bar() ? "yes" : "no";
}

// The words of the target's text, each with where it starts.
std::vector<std::pair<std::string, int>> TargetWords() {
  const std::string text = e2e::Text(GetDlgItem(Target(), kEditId));
  std::vector<std::pair<std::string, int>> words;
  for (std::size_t at = 0; (at = text.find_first_not_of(' ', at)) != std::string::npos;) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    words.push_back({text.substr(at, end - at), static_cast<int>(at)});
    at = end;
  }
  return words;
}

// Not waited for: Querlo puts the clipboard back before the bar shows anything.
void ExpectClipboardAsItWas(const std::string& press, const std::string& text) {
  ClipboardState state;
  WaitFor([&] { return (state = ReadClipboard()).opened; });
  Check(
      state.text == WithLineBreaks(text) && state.test_bytes == kTestBytes,
      press + " leaves the clipboard as it was",
      "'" + state.text + "'" + (state.test_bytes == kTestBytes ? "" : " without the other format"));
}

int RunBench(int presses, double margin, const std::string& clipboard) {
  HANDLE querlo = QuerloProcess();
  if (querlo == nullptr) return Check(false, "Querlo's process can be waited for"), 1;
  std::vector<double> plain;
  std::string last;
  for (int i = 1; i <= presses; ++i) {
    if (!TargetToFront(querlo)) return Check(false, "the target comes to the front"), 1;
    const double took = TimePress(false, BarInFront, "yes", last);
    if (took < 0)
      return Check(false, "plain press " + std::to_string(i), "the bar not in front"), 1;
    std::printf("plain press %d: %.1f ms\n", i, took);
    plain.push_back(took);
  }
  std::sort(plain.begin(), plain.end());
  const double median = plain[plain.size() / 2];
  std::printf("plain hotkey's median: %.1f ms\n", median);
  const std::vector<std::pair<std::string, int>> words = TargetWords();
  if (static_cast<int>(words.size()) < presses)
    return Check(false, "the target holds a word for each press"), 1;
  for (int i = 1; i <= presses; ++i) {
    const auto& word = words[static_cast<std::size_t>(i - 1)];
    SendMessageW(GetDlgItem(Target(), kEditId), EM_SETSEL, static_cast<WPARAM>(word.second),
                 static_cast<LPARAM>(word.second + static_cast<int>(word.first.size())));
    if (!TargetToFront(querlo)) return Check(false, "the target comes to the front"), 1;
    const double took = TimePress(true, TermsState, "'" + word.first + "'", last);
    const std::string press = "selection press " + std::to_string(i);
    if (took < 0) {
      Check(false, press,
            "saw " + last + " and the label '" + e2e::Text(GetDlgItem(Bar(), kLabelId)) +
                "', expected '" + word.first + "'");
      ExpectClipboardAsItWas(press, clipboard);
      continue;
    }
    char figures[96];
    std::snprintf(figures, sizeof figures, "%.1f ms, the plain median %.1f + %.0f ms at most", took,
                  median, margin);
    Check(took <= median + margin, press + " is as quick as the plain hotkey", figures);
    ExpectClipboardAsItWas(press, clipboard);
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
  if (command == "bench" && args.size() == 4)
    return RunBench(std::atoi(args[1].c_str()), std::atof(args[2].c_str()), args[3]);
  std::fprintf(stderr, "unknown command: %s\n", command.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  return e2e::RunCommandGroups(argc, argv, Run);
}
