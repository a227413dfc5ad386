// What the end-to-end drivers share: a PASS/FAIL line per check, waiting for another process's
// windows to catch up, and reading a window's text across processes.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tray/tray_window_win.h"

namespace querlo::e2e {

inline int& FailedChecks() {
  static int failed = 0;
  return failed;
}

inline void Check(bool ok, const std::string& what, const std::string& detail = "") {
  std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", what.c_str(), detail.empty() ? "" : ": ",
              detail.c_str());
  std::fflush(stdout);
  if (!ok) ++FailedChecks();
}

// How long a check waits for its state: generous, since the 32-bit programs run under emulation
// on a shared, busy machine, and a wait that is met returns at once.
constexpr int kStateWaitMs = 15000;
// How long the first window of a program just started may take to appear, on such a machine.
constexpr int kStartWaitMs = 60000;

inline bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
  for (int waited = 0;; waited += 50) {
    if (condition()) return true;
    if (waited >= milliseconds) return false;
    Sleep(50);
  }
}

// The text in UTF-8, as the program keeps it. Read wide: an ANSI read would pass the driver's
// own code page, which has not every character.
inline std::string Text(HWND window) {
  wchar_t wide[2048];
  const LRESULT length = SendMessageW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(wide));
  char buffer[8192];
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length > 0 ? static_cast<int>(length) : 0,
                                        buffer, sizeof buffer, nullptr, nullptr);
  return std::string(buffer, bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
}

// Pixels and rectangles as they are: a process that is not DPI aware would be shown them
// scaled from 96 DPI at any other system DPI. Loaded at run time: Vista's user32 has it first.
inline void BeDpiAware() {
  using Call = BOOL(WINAPI*)();
  HMODULE user32 = GetModuleHandleA("user32.dll");
  FARPROC found = user32 != nullptr ? GetProcAddress(user32, "SetProcessDPIAware") : nullptr;
  if (found != nullptr) reinterpret_cast<Call>(reinterpret_cast<void (*)()>(found))();
}

struct ComboListSearch {
  DWORD thread;
  HWND found;
};

inline BOOL CALLBACK FindComboList(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<ComboListSearch*>(data);
  char klass[32] = "";
  GetClassNameA(window, klass, sizeof klass);
  if (GetWindowThreadProcessId(window, nullptr) != search->thread || !IsWindowVisible(window) ||
      std::string(klass) != "ComboLBox")
    return TRUE;
  search->found = window;
  return FALSE;
}

// The opened list of a combo box of `thread`'s: a visible top-level window of class ComboLBox,
// or null while none is open.
inline HWND OpenedComboList(DWORD thread) {
  ComboListSearch search = {thread, nullptr};
  EnumWindows(FindComboList, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct TrayAnswer {
  bool given = false;
  LRESULT result = 0;
};

inline VOID CALLBACK TakeTrayAnswer(HWND, UINT, ULONG_PTR data, LRESULT result) {
  auto* answer = reinterpret_cast<TrayAnswer*>(data);
  answer->given = true;
  answer->result = result;
}

// WM_COMMAND `id` to the tray window, as a script sends it. Sent, not
// posted, so that a command dropped as busy is told apart from one taken; the tray answers
// only once the window it opens has closed, so a window opening (`open_windows` counting
// more) counts as taken. A command dropped is offered again while the wait lasts (the tray
// drops commands until its start-up has finished).
inline void SendTrayCommand(unsigned id, const std::function<std::size_t()>& open_windows) {
  static std::deque<TrayAnswer> answers;  // an answer may come after the driver stopped waiting
  HWND tray = nullptr;
  WaitFor([&] { return (tray = FindWindowA(kTrayWindowClass, nullptr)) != nullptr; }, kStartWaitMs);
  const std::size_t open = open_windows();
  std::string seen = "no tray window";
  for (int waited = 0; tray != nullptr && waited < kStateWaitMs;) {
    TrayAnswer& answer = answers.emplace_back();
    SendMessageCallbackA(tray, WM_COMMAND, id, 0, TakeTrayAnswer,
                         reinterpret_cast<ULONG_PTR>(&answer));
    for (; waited < kStateWaitMs; waited += 20) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      // Counting the windows reads their captions, and the answer may come in while it waits
      // for them: it is looked at after, or a command taken would count as dropped.
      const bool opened = open_windows() > open;
      if ((answer.given && answer.result != 0) || opened) {
        Check(true, "the tray takes the command " + std::to_string(id));
        return;
      }
      if (answer.given) break;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    seen = answer.given ? "dropped as busy" : "no answer";
    Sleep(100);
    waited += 100;
  }
  Check(false, "the tray takes the command " + std::to_string(id), seen);
}

// Several commands may be given at once, separated by "--", since Wine starts a program slowly.
// Runs each in turn; the result is the worst status, and 1 at least when a check failed.
inline int RunCommandGroups(int argc, char** argv,
                            const std::function<int(const std::vector<std::string>&)>& run) {
  int status = 0;
  std::vector<std::string> command;
  for (int i = 1; i <= argc; ++i) {
    if (i < argc && std::string(argv[i]) != "--") {
      command.emplace_back(argv[i]);
      continue;
    }
    if (!command.empty()) status = std::max(status, run(command));
    command.clear();
  }
  return std::max(status, FailedChecks() != 0 ? 1 : 0);
}

// A copy of part of the screen, taken at once (reading pixels one by one is slow under Wine):
// 0x00RRGGBB values, row by row from the top.
inline std::vector<std::uint32_t> ScreenPixels(const RECT& r) {
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

}  // namespace querlo::e2e
