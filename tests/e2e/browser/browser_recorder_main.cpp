// A stand-in browser for end-to-end tests: copied under a browser's file name (chrome.exe,
// msedge.exe, firefox.exe) and registered as the https handler, it records how it was
// started and ends at once. To the file named by the environment variable QUERLO_BROWSER_LOG
// it appends, in UTF-8, one line a text:
//
//   the whole command line, as GetCommandLineW gives it
//   each argument, as CommandLineToArgvW splits that line (the program first)
//   an empty line
//
// A program without a window of its own: started from a GUI program, it opens no console.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* wide) {
  const int size = static_cast<int>(wcslen(wide));
  if (size == 0) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide, size, &text[0], length, nullptr, nullptr);
  return text;
}

// One write of the whole record, so that records of stand-ins started together do not mix.
// The file may be held by another stand-in for a moment: a few tries, then give up.
bool Append(const wchar_t* path, const std::string& record) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      Sleep(20);
      continue;
    }
    DWORD written = 0;
    const BOOL done =
        WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    return done && written == record.size();
  }
  return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  wchar_t path[MAX_PATH * 4] = {};
  const DWORD length = GetEnvironmentVariableW(L"QUERLO_BROWSER_LOG", path, MAX_PATH * 4);
  if (length == 0 || length >= MAX_PATH * 4) return 2;
  const wchar_t* command_line = GetCommandLineW();
  std::string record = Utf8(command_line) + "\n";
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(command_line, &count);
  if (arguments == nullptr) return 3;
  for (int i = 0; i < count; ++i) record += Utf8(arguments[i]) + "\n";
  LocalFree(arguments);
  record += "\n";
  return Append(path, record) ? 0 : 1;
}
