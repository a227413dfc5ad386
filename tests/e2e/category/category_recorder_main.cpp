// A stand-in browser for the whole-category searches: registered as the handler of https
// addresses (and, copied as msedge.exe, as the private-window browser), it appends one line to
// the file named by QUERLO_CATEGORY_LOG and ends at once:
//
//   CREATED<TAB>ARGUMENTS
//
// CREATED is the process's creation time (100 ns units), which Windows sets inside the
// starting program's CreateProcess call: sorting by it gives the order in which the program
// started the searches, whichever stand-in got to write first. ARGUMENTS are the arguments
// after the program, as CommandLineToArgvW splits them, joined by a tab, in UTF-8.
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <string>

#include "platform/wide_text_win.h"

namespace {

std::uint64_t CreationTime() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// One write of the whole line (an append is atomic), so that the lines of stand-ins started
// together do not mix; the file may be held open by another one for a moment.
bool Append(const wchar_t* path, const std::string& line) {
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int tries = 0; file == INVALID_HANDLE_VALUE && tries < 100; ++tries) {
    file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Sleep(20);
  }
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool done =
      WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
      written == line.size();
  CloseHandle(file);
  return done;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  wchar_t path[MAX_PATH * 4] = {};
  const DWORD length = GetEnvironmentVariableW(L"QUERLO_CATEGORY_LOG", path, MAX_PATH * 4);
  if (length == 0 || length >= MAX_PATH * 4) return 2;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return 3;
  std::string line = std::to_string(CreationTime());
  for (int i = 1; i < count; ++i) line += "\t" + querlo::Utf8FromWide(arguments[i]);
  LocalFree(arguments);
  return Append(path, line + "\n") ? 0 : 1;
}
