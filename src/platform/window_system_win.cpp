// Windows headers first: the interface's names must survive their macros (see the header).
#include <windows.h>
// After windows.h, on which they depend.
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/window_system_win.h"

namespace querlo {

namespace {

HWND Hwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(handle);
}

// The version-1 record (88 bytes on 32-bit Windows): the program knows no later fields, and
// this size is understood by every version of the shell.
constexpr UINT kNotifyIconDataSize = offsetof(NOTIFYICONDATAA, szTip) + 64;
// The record with the balloon's fields (488 bytes on 32-bit Windows): the shell reads a balloon
// only from a record that says it is this long.
constexpr UINT kBalloonDataSize = offsetof(NOTIFYICONDATAA, dwInfoFlags) + sizeof(DWORD);
// The record as Windows 95/NT 4 knew it (76 bytes on 32-bit Windows), without the fields added
// in Windows 2000.
constexpr DWORD kOpenFileNameSize =
    offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(OPENFILENAMEA::lpTemplateName);
#ifndef _WIN64
static_assert(kNotifyIconDataSize == 88, "NOTIFYICONDATAA version 1 is 88 bytes");
static_assert(kBalloonDataSize == 488, "NOTIFYICONDATAA version 2 is 488 bytes");
static_assert(kOpenFileNameSize == 76, "OPENFILENAMEA of Windows 95/NT 4 is 76 bytes");
#endif

const char* OrNull(const std::string& text) {
  return text.empty() ? nullptr : text.c_str();
}

}  // namespace

bool Win32WindowSystem::NotifyIcon(NotifyAction action, const NotifyIconData& data) {
  NOTIFYICONDATAA record;
  std::memset(&record, 0, sizeof record);
  record.cbSize = kNotifyIconDataSize;
  record.hWnd = Hwnd(data.window);
  record.uID = data.id;
  record.uFlags = data.flags;
  record.uCallbackMessage = data.callback_message;
  record.hIcon = reinterpret_cast<HICON>(data.icon);
  static_assert(sizeof data.tip == 64, "the tip field is copied whole");
  std::memcpy(record.szTip, data.tip, sizeof data.tip);
  return Shell_NotifyIconA(static_cast<DWORD>(action), &record) != FALSE;
}

void Win32WindowSystem::ShowBalloon(WindowHandle window, unsigned id, BalloonIcon icon,
                                    const std::string& title, const std::string& text) {
  NOTIFYICONDATAA record;
  std::memset(&record, 0, sizeof record);
  record.cbSize = kBalloonDataSize;
  record.hWnd = Hwnd(window);
  record.uID = id;
  record.uFlags = NIF_INFO;
  // Cut to the fields, NUL included.
  text.copy(record.szInfo, sizeof record.szInfo - 1);
  title.copy(record.szInfoTitle, sizeof record.szInfoTitle - 1);
  record.dwInfoFlags = icon == BalloonIcon::Warning ? NIIF_WARNING : NIIF_INFO;
  Shell_NotifyIconA(NIM_MODIFY, &record);
}

HotkeyResult Win32WindowSystem::RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                                               unsigned key) {
  if (::RegisterHotKey(Hwnd(window), id, modifiers, key)) return HotkeyResult::Registered;
  return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? HotkeyResult::Taken
                                                           : HotkeyResult::Refused;
}

void Win32WindowSystem::UnregisterHotKey(WindowHandle window, int id) {
  ::UnregisterHotKey(Hwnd(window), id);
}

void Win32WindowSystem::ShellOpen(WindowHandle owner, const std::string& target) {
  ShellExecuteA(Hwnd(owner), nullptr, target.c_str(), nullptr, "C:\\", SW_SHOWNORMAL);
}

void Win32WindowSystem::SetWindowPos(WindowHandle window, bool topmost, int x, int y, int cx,
                                     int cy, bool activate) {
  ::SetWindowPos(Hwnd(window), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, x, y, cx, cy,
                 activate ? 0 : SWP_NOACTIVATE);
}

PixelRect Win32WindowSystem::WorkArea() {
  RECT rect = {0, 0, 0, 0};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &rect, 0)) rect = RECT{0, 0, 0, 0};
  return PixelRect{rect.left, rect.top, rect.right, rect.bottom};
}

void Win32WindowSystem::ReleaseCapture() {
  ::ReleaseCapture();
}

void Win32WindowSystem::BeginCaptionDrag(WindowHandle window) {
  SendMessageA(Hwnd(window), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void Win32WindowSystem::ShowDropDown(WindowHandle list) {
  SendMessageA(Hwnd(list), CB_SHOWDROPDOWN, 1, 0);
}

HelpFailure Win32WindowSystem::WinHelp(WindowHandle window, const std::string& file,
                                       HelpCommand command) {
  return CallWinHelp("user32.dll", "WinHelpA", window, file, static_cast<unsigned>(command));
}

HelpFailure CallWinHelp(const char* module, const char* procedure, WindowHandle window,
                        const std::string& file, unsigned command) {
  using WinHelpProc = BOOL(WINAPI*)(HWND, LPCSTR, UINT, ULONG_PTR);
  HMODULE library = GetModuleHandleA(module);
  FARPROC address = library != nullptr ? GetProcAddress(library, procedure) : nullptr;
  if (address == nullptr) {
    const DWORD number = GetLastError();
    return HelpFailure{true, static_cast<long>(number), SystemErrorText(number)};
  }
  // GetProcAddress hands out every export under one generic type.
  WinHelpProc call = reinterpret_cast<WinHelpProc>(reinterpret_cast<void*>(address));
  call(Hwnd(window), file.c_str(), command, 0);  // a false result is the viewer's affair
  return HelpFailure{};
}

std::string SystemErrorText(unsigned long number) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, number, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string description = length != 0 && text != nullptr ? std::string(text, length) : "";
  if (text != nullptr) LocalFree(text);
  while (!description.empty() && (description.back() == '\n' || description.back() == '\r'))
    description.pop_back();
  if (description.empty()) description = "Unknown error " + std::to_string(number);
  return description;
}

bool Win32WindowSystem::GetOpenFileName(const OpenFileRequest& request, std::string& path) {
  // The buffer starts with the request's text and a NUL; the dialog may fill all of it.
  std::vector<char> buffer(request.initial_buffer.begin(), request.initial_buffer.end());
  buffer.resize(std::max(buffer.size() + 1, request.buffer_size), '\0');
  // The filter is pairs each ending in a NUL, the list ending in a further NUL: c_str()'s.
  OPENFILENAMEA record;
  std::memset(&record, 0, sizeof record);
  record.lStructSize = kOpenFileNameSize;
  record.hwndOwner = Hwnd(request.owner);
  record.lpstrFilter = OrNull(request.filter);
  record.nFilterIndex = request.filter_index;
  record.lpstrFile = buffer.data();
  record.nMaxFile = static_cast<DWORD>(buffer.size());
  record.lpstrInitialDir = OrNull(request.initial_directory);
  record.lpstrTitle = OrNull(request.title);
  record.Flags = request.flags;
  record.lpstrDefExt = OrNull(request.default_extension);
  if (!::GetOpenFileNameA(&record)) return false;
  path.assign(buffer.data(), std::strlen(buffer.data()));
  return true;
}

}  // namespace querlo
