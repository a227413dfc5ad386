#include "tray/hand_over_win.h"

#include <windows.h>
// After windows.h, on which it depends.
#include <shellapi.h>

#include <optional>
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

enum class Offered { kTaken, kNotTaken, kTimedOut };

// The tray answers at once, keeping the terms for later, unless it is stuck. When it is, the
// message stays in its queue after the wait ends, and a tray that comes unstuck still takes
// the terms and searches them: a time-out is not a refusal.
Offered Offer(const std::string& terms, DWORD milliseconds) {
  HWND tray = FindWindowA(kTrayWindowClass, nullptr);
  if (tray == nullptr) return Offered::kNotTaken;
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
  const DWORD start = GetTickCount();
  SetLastError(ERROR_SUCCESS);
  if (SendMessageTimeoutA(tray, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                          milliseconds, &taken) != 0)
    return taken == TRUE ? Offered::kTaken : Offered::kNotTaken;
  // Windows says ERROR_TIMEOUT; the whole wait spent says the same where it is not said.
  const bool waited_out = GetTickCount() - start >= milliseconds && IsWindow(tray);
  return GetLastError() == ERROR_TIMEOUT || waited_out ? Offered::kTimedOut : Offered::kNotTaken;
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

bool TermsAccepted(const std::string& terms) {
  const std::optional<std::string> refusal = RefuseTerms(terms);
  if (refusal) WriteError("querlo: " + *refusal + "\r\n");
  return !refusal;
}

// Each offer waits at most for what is left of the whole time, and a time-out ends the offers:
// the terms are then on their way, and offered again they could be searched twice.
int HandOver(const std::string& terms) {
  if (terms.size() > kMaxHandOverBytes) {
    WriteError("querlo: the terms are longer than 32 KiB; Querlo takes no more.\r\n");
    return kTermsNotTaken;
  }
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD waited = GetTickCount() - start;
    if (waited >= static_cast<DWORD>(kHandOverMilliseconds)) break;
    switch (Offer(terms, kHandOverMilliseconds - waited)) {
      case Offered::kTaken:
        return kTermsTaken;
      case Offered::kTimedOut:
        WriteError(
            "querlo: the running Querlo did not answer within 5 s; the terms may still be "
            "searched when it does, so do not give them again.\r\n");
        return kTermsMayStillBeSearched;
      case Offered::kNotTaken:
        break;
    }
    Sleep(kRetryMilliseconds);
  }
  WriteError(
      "querlo: the running Querlo did not take the terms within 5 s (its menu, About box or "
      "file chooser may be open).\r\n");
  return kTermsNotTaken;
}

std::string ProgramTextFromUtf8(const std::string& text) {
  return AnsiFromWide(WideFromUtf8(text));
}

}  // namespace querlo
