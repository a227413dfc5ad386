#include "tray/hand_over_win.h"

#include <windows.h>
// After windows.h, on which it depends.
#include <shellapi.h>

#include <vector>

#include "platform/wide_text_win.h"
#include "tray/hand_over.h"
#include "tray/tray_window_win.h"

namespace querlo {

namespace {

constexpr DWORD kRetryMilliseconds = 100;

// A program of the Windows subsystem has standard error only when its starter gave it one (a
// redirection); otherwise the line goes to the console it was started from, if any.
void WriteError(const std::string& line) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  HANDLE console = nullptr;
  if ((error == nullptr || error == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    error = console;
  }
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  if (console != nullptr && console != INVALID_HANDLE_VALUE) CloseHandle(console);
}

// True once the tray window answered that it took them. A time-out counts as not taken: the
// tray answers at once, keeping the terms for later, unless it is stuck.
bool Offer(const std::string& terms, DWORD milliseconds) {
  HWND tray = FindWindowA(kTrayWindowClass, nullptr);
  if (tray == nullptr) return false;
  // This start, which the user just made, may hand the right to come to the front on: the
  // bar that shows the terms is another process's window.
  DWORD process = 0;
  GetWindowThreadProcessId(tray, &process);
  AllowSetForegroundWindow(process);
  COPYDATASTRUCT data = {};
  data.dwData = kHandOverData;
  data.cbData = static_cast<DWORD>(terms.size());
  data.lpData = const_cast<char*>(terms.data());
  DWORD_PTR taken = 0;
  return SendMessageTimeoutA(tray, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                             milliseconds, &taken) != 0 &&
         taken == TRUE;
}

}  // namespace

std::string CommandLineTerms() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return std::string();
  std::vector<std::string> terms;
  for (int i = 1; i < count; ++i) terms.push_back(Utf8FromWide(arguments[i]));
  LocalFree(arguments);
  return JoinArguments(terms);
}

// Each offer waits at most for what is left of the whole time, so a stuck tray is waited for
// once and never offered the same terms again after a time-out.
int HandOver(const std::string& terms) {
  if (terms.size() > kMaxHandOverBytes) {
    WriteError("querlo: the terms are longer than 32 KiB; Querlo takes no more.\r\n");
    return 1;
  }
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD waited = GetTickCount() - start;
    if (waited >= static_cast<DWORD>(kHandOverMilliseconds)) break;
    if (Offer(terms, kHandOverMilliseconds - waited)) return 0;
    Sleep(kRetryMilliseconds);
  }
  WriteError(
      "querlo: the running Querlo did not take the terms within 5 s (its menu, About box or "
      "file chooser may be open).\r\n");
  return 1;
}

std::string ProgramTextFromUtf8(const std::string& text) {
  return AnsiFromWide(WideFromUtf8(text));
}

}  // namespace querlo
