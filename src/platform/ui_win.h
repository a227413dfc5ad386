// The toolkit's application-wide services on Windows, and the message loop they share with the
// program's windows.
#pragma once

#include <windows.h>
// windows.h maps MessageBox to MessageBoxA, which would rename the toolkit's method in every
// file that sees both headers.
#undef MessageBox

#include <exception>
#include <functional>

#include "platform/toolkit.h"

namespace querlo {

class Win32Ui : public Ui {
 public:
  // Stop, exclamation, information or question icon; OK, or Yes/No with Yes the default. The
  // box is owned by the thread's active window.
  MsgAnswer MessageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                       const std::string& text) override;
  void SetWaitCursor(bool on) override;
  void PumpEvents() override;
  double TwipsPerPixelX() const override;
  double TwipsPerPixelY() const override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  void EndProgram() override;  // `before_end`, then ExitProcess(0)

  // What must stop before the process does (worker threads that write files), run once by
  // EndProgram: ExitProcess kills the other threads wherever they are.
  std::function<void()> before_end;
};

// The wait cursor is the application's, not one window's: each window procedure of the
// program answers WM_SETCURSOR through this, and returns TRUE when it says so.
bool ShowWaitCursorIfOn();

// Top-level windows whose keyboard interface the dialog manager runs: Tab and Shift+Tab between
// WS_TABSTOP controls, Enter for the default button (the window answers DM_GETDEFID), Esc as
// WM_COMMAND IDCANCEL, and Alt plus a caption's access key.
void AddDialogWindow(HWND window);
void RemoveDialogWindow(HWND window);

// One message, handled as the main loop handles it: the dialog manager first for the windows
// above, then translation and dispatch.
void DispatchOne(MSG& message);

// Tells the user that a handler stopped on an exception (the message says which, if it can),
// and switches the wait cursor off, since the handler may have left it on.
void ShowUncaught(const char* what) noexcept;

// Runs one handler for Windows: no exception may unwind into Windows' own code, so one that
// reaches here is shown and `fallback` is answered instead.
template <class Result, class Handler>
Result Guarded(Result fallback, Handler&& handle) noexcept {
  try {
    return handle();
  } catch (const std::exception& error) {
    ShowUncaught(error.what());
  } catch (...) {
    ShowUncaught(nullptr);
  }
  return fallback;
}

// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace querlo
