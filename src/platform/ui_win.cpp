#include "platform/ui_win.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/twips.h"
#include "platform/twips_win.h"

namespace querlo {

namespace {

bool g_wait_cursor = false;
std::vector<HWND> g_dialog_windows;

UINT IconFlag(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Stop:
      return MB_ICONHAND;
    case MsgIcon::Exclamation:
      return MB_ICONEXCLAMATION;
    case MsgIcon::Information:
      return MB_ICONINFORMATION;
    case MsgIcon::Question:
      return MB_ICONQUESTION;
  }
  return 0;
}

// After the wait cursor goes, the window under the mouse chooses its own cursor again at once
// (an I-beam over a text box), rather than at the next mouse movement.
void RefreshCursor() {
  POINT point;
  if (GetCursorPos(&point)) {
    HWND window = WindowFromPoint(point);
    if (window != nullptr && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
      const LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
      SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                   MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
      return;
    }
  }
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

bool IsDialogWindow(HWND window) {
  return std::find(g_dialog_windows.begin(), g_dialog_windows.end(), window) !=
         g_dialog_windows.end();
}

// Tab is done here rather than by IsDialogMessage: on a window that is not a dialog, Wine's
// dialog manager also restyles every push button as it moves the focus, which takes the
// default look from a button that the program has made the default.
bool MoveFocusOnTab(HWND root, const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  const LRESULT wants =
      SendMessageA(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
  if (wants & (DLGC_WANTTAB | DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) return false;
  HWND focus = GetFocus();
  HWND next = GetNextDlgTabItem(root, focus == root ? nullptr : focus, GetKeyState(VK_SHIFT) < 0);
  if (next == nullptr) return true;
  if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageA(next, EM_SETSEL, 0, -1);
  SetFocus(next);
  return true;
}

}  // namespace

MsgAnswer Win32Ui::MessageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                              const std::string& text) {
  UINT flags = IconFlag(icon);
  if (buttons == MsgButtons::YesNo) flags |= MB_YESNO | MB_DEFBUTTON1;
  if (buttons == MsgButtons::YesNoDefaultNo) flags |= MB_YESNO | MB_DEFBUTTON2;
  switch (MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), flags)) {
    case IDYES:
      return MsgAnswer::Yes;
    case IDNO:
      return MsgAnswer::No;
    default:
      return MsgAnswer::Ok;
  }
}

void Win32Ui::SetWaitCursor(bool on) {
  g_wait_cursor = on;
  if (on) {
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  } else {
    RefreshCursor();
  }
}

void ShowUncaught(const char* what) noexcept {
  g_wait_cursor = false;
  try {
    std::string text = "Querlo stopped an operation that failed";
    text += what != nullptr && *what != '\0' ? std::string(": ") + what + "." : std::string(".");
    MessageBoxA(nullptr, text.c_str(), "Querlo", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  } catch (...) {
    // No memory even for the text: the fixed words still go out.
    MessageBoxA(nullptr, "Querlo stopped an operation that failed.", "Querlo",
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  }
}

bool ShowWaitCursorIfOn() {
  if (!g_wait_cursor) return false;
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  return true;
}

// A WM_QUIT met here belongs to the main loop: it is posted again for it and the pump ends.
void Win32Ui::PumpEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchOne(message);
  }
}

double Win32Ui::TwipsPerPixelX() const {
  return ScreenTwipsPerPixelX();
}

double Win32Ui::TwipsPerPixelY() const {
  return ScreenTwipsPerPixelY();
}

int Win32Ui::ScreenWidth() const {
  return PixelsToTwips(GetSystemMetrics(SM_CXSCREEN), TwipsPerPixelX());
}

int Win32Ui::ScreenHeight() const {
  return PixelsToTwips(GetSystemMetrics(SM_CYSCREEN), TwipsPerPixelY());
}

void Win32Ui::EndProgram() {
  const std::function<void()> stop = std::exchange(before_end, nullptr);
  if (stop)
    Guarded(false, [&] {
      stop();
      return true;
    });
  ExitProcess(0);
}

void AddDialogWindow(HWND window) {
  if (!IsDialogWindow(window)) g_dialog_windows.push_back(window);
}

void RemoveDialogWindow(HWND window) {
  g_dialog_windows.erase(std::remove(g_dialog_windows.begin(), g_dialog_windows.end(), window),
                         g_dialog_windows.end());
}

// Messages are taken and dispatched wide, and the controls are subclassed wide: a typed
// character then reaches the text box as the character itself. Through the ANSI calls it would
// pass the keyboard's legacy code page on the way, whatever the manifest says, and every
// character outside it would arrive as "?" or a look-alike.
void DispatchOne(MSG& message) {
  HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root != nullptr && IsDialogWindow(root)) {
    if (MoveFocusOnTab(root, message)) return;
    if (IsDialogMessageW(root, &message)) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunMessageLoop() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return 1;
    DispatchOne(message);
  }
}

}  // namespace querlo
