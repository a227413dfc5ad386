// The window-system calls on Windows: the ANSI entry points with the values the program
// relies on.
#pragma once

#include <string>

// <windows.h> and <commdlg.h> make WinHelp and GetOpenFileName macros for their ...A and ...W
// forms, which would rename the interface's members. A file that includes those headers
// includes this one after them.
#undef WinHelp
#undef GetOpenFileName

#include "platform/window_system.h"

namespace querlo {

class Win32WindowSystem : public WindowSystem {
 public:
  bool NotifyIcon(NotifyAction action, const NotifyIconData& data) override;
  void ShowBalloon(WindowHandle window, unsigned id, BalloonIcon icon, const std::string& title,
                   const std::string& text) override;
  HotkeyResult RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                              unsigned key) override;
  void UnregisterHotKey(WindowHandle window, int id) override;
  void ShellOpen(WindowHandle owner, const std::string& target) override;
  void SetWindowPos(WindowHandle window, bool topmost, int x, int y, int cx, int cy,
                    bool activate) override;
  PixelRect WorkArea() override;
  void ReleaseCapture() override;
  void BeginCaptionDrag(WindowHandle window) override;
  void ShowDropDown(WindowHandle list) override;
  // WinHelpA is looked up in user32 when it is needed rather than imported, so that a Windows
  // without it still starts the program; its absence is then the one failure reported.
  HelpFailure WinHelp(WindowHandle window, const std::string& file, HelpCommand command) override;
  bool GetOpenFileName(const OpenFileRequest& request, std::string& path) override;
};

// The help call proper: `procedure` exported by `module` (normally "user32.dll" and
// "WinHelpA"), called as WinHelpA(window, file, command, 0). When it cannot be found the result
// carries GetLastError's number and the system's description of it.
HelpFailure CallWinHelp(const char* module, const char* procedure, WindowHandle window,
                        const std::string& file, unsigned command);

// The system's text for an error number, without the line break that ends it.
std::string SystemErrorText(unsigned long number);

}  // namespace querlo
