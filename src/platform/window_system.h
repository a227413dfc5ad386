// The window-system calls the program makes beyond its toolkit, in the terms its callers rely
// on. The Windows implementation passes exactly these values to the ANSI entry points.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

namespace querlo {

enum class NotifyAction { Add = 0, Modify = 1, Delete = 2 };

// The fields of NOTIFYICONDATA that the program fills. The record's size is the version-1 size
// of the build (88 bytes for the 32-bit product); the front end sets it.
struct NotifyIconData {
  WindowHandle window = 0;
  unsigned id = 0;
  unsigned flags = 0;             // 7: message, icon and tip are valid
  unsigned callback_message = 0;  // 512: tray notifications arrive as mouse movements
  WindowHandle icon = 0;
  char tip[64] = {};
};

// What RegisterHotKey made of a request: done, refused because another program holds the
// combination, or refused for another reason.
enum class HotkeyResult { Registered, Taken, Refused };

// The icon a notification balloon shows beside its title.
enum class BalloonIcon { Information, Warning };

enum class HelpCommand { Quit = 2, Contents = 3 };

// Why a help request could not be made at all (not a false result from the viewer).
struct HelpFailure {
  bool failed = false;
  long number = 0;
  std::string description;
};

// The fields of OPENFILENAME that the program fills; every other field is zero.
struct OpenFileRequest {
  WindowHandle owner = 0;
  std::string filter;  // pairs separated by NULs, ending in a NUL: "Text Files\0*.txt\0"
  unsigned filter_index = 0;
  std::string initial_buffer;  // the text the file buffer starts with
  // The buffer's size in bytes, its NUL included; never less than the initial text and its NUL.
  std::size_t buffer_size = 0;
  std::string initial_directory;
  std::string title;
  unsigned flags = 0;
  std::string default_extension;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Shell_NotifyIconA; the result is never examined by the program but is returned for tests.
  virtual bool NotifyIcon(NotifyAction action, const NotifyIconData& data) = 0;
  // Shell_NotifyIconA(NIM_MODIFY) of the icon (window, id) with only NIF_INFO: a balloon with
  // this icon, title and text. The icon, its tip and its callback message stay as registered.
  virtual void ShowBalloon(WindowHandle window, unsigned id, BalloonIcon icon,
                           const std::string& title, const std::string& text) = 0;
  // RegisterHotKey(window, id, modifiers, key): WM_HOTKEY reaches the window from then on.
  virtual HotkeyResult RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                                      unsigned key) = 0;
  virtual void UnregisterHotKey(WindowHandle window, int id) = 0;
  // ShellExecuteA with no verb, no parameters, directory "C:\" and show command 1.
  virtual void ShellOpen(WindowHandle owner, const std::string& target) = 0;
  // SetWindowPos with HWND_TOPMOST or HWND_NOTOPMOST, pixels, and flags 0, which activates the
  // window too, or SWP_NOACTIVATE when `activate` is false.
  virtual void SetWindowPos(WindowHandle window, bool topmost, int x, int y, int cx, int cy,
                            bool activate) = 0;
  // SystemParametersInfoA(SPI_GETWORKAREA) into a zeroed rectangle: all zero on failure.
  virtual PixelRect WorkArea() = 0;
  virtual void ReleaseCapture() = 0;
  // SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0): returns when the drag has ended.
  virtual void BeginCaptionDrag(WindowHandle window) = 0;
  // SendMessageA(list, CB_SHOWDROPDOWN, 1, 0).
  virtual void ShowDropDown(WindowHandle list) = 0;
  // WinHelpA(window, file, command, 0).
  virtual HelpFailure WinHelp(WindowHandle window, const std::string& file,
                              HelpCommand command) = 0;
  // GetOpenFileNameA: true when the user picked a file; path is the buffer up to its first NUL.
  virtual bool GetOpenFileName(const OpenFileRequest& request, std::string& path) = 0;
};

}  // namespace querlo
