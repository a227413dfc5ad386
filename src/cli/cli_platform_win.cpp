// windows.h first: shellapi.h and objbase.h depend on it.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_console_win.h"
#include "cli/cli_platform.h"
#include "links/legacy_code_page_win.h"
#include "platform/file_system_win.h"
#include "platform/wide_text_win.h"

namespace querlo::cli {

namespace {

struct LocalFreer {
  void operator()(LPWSTR* block) const { LocalFree(block); }
};

// querlo-links works in UTF-8 whatever the process's code page, so a legacy file is always
// decoded, also where the bar would read it byte for byte.
class CommandLineCodePage : public Win32CodePage {
 public:
  using Win32CodePage::Win32CodePage;
  bool TextsAreUtf8() const override { return true; }
};

// The shell may hand the address to an extension that wants COM on the calling thread.
class ComScope {
 public:
  ComScope()
      : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
  }
  ~ComScope() {
    if (ok_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool ok_;
};

}  // namespace

// Read wide from the process, not from argv: the C library gives argv in the ANSI code page,
// where a Greek term on a Western system would arrive as question marks.
std::vector<std::string> Arguments(int, char**) {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(Utf8FromWide(wide.get()[i]));
  return args;
}

std::ostream& StandardOutput() {
  static HandleBuffer buffer(GetStdHandle(STD_OUTPUT_HANDLE));
  static std::ostream stream(&buffer);
  return stream;
}

// Written at once, and after what standard output holds, as std::cerr is.
class ErrorStream : public std::ostream {
 public:
  explicit ErrorStream(std::streambuf* buffer) : std::ostream(buffer) {
    setf(std::ios::unitbuf);
    tie(&StandardOutput());
  }
};

std::ostream& StandardError() {
  static HandleBuffer buffer(GetStdHandle(STD_ERROR_HANDLE));
  static ErrorStream stream(&buffer);
  return stream;
}

// A console, not merely a character device: NUL is one too, and nobody answers there.
bool StdinIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

const FileSystem& Files() {
  static const Win32FileSystem files(PathText::Utf8);
  return files;
}

std::unique_ptr<LegacyCodePage> OpenLegacyCodePage(int number) {
  if (number <= 0 || !IsValidCodePage(static_cast<UINT>(number))) return nullptr;
  return std::make_unique<CommandLineCodePage>(static_cast<unsigned>(number));
}

std::string OwnIconFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return Utf8FromWide(path.substr(0, slash + 1)) + "icons";
}

// SHGetKnownFolderPath from Vista on, found at run time; the CSIDL call before it.
std::string IconCacheFolder() {
  // FOLDERID_LocalAppData, {F1B32785-6FBA-4FCF-9D55-7B8E7F157091}.
  static const GUID kLocalAppData = {
      0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};
  using KnownFolderPath = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, PWSTR*);
  std::wstring folder;
  const auto known = reinterpret_cast<KnownFolderPath>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"shell32.dll"), "SHGetKnownFolderPath")));
  PWSTR found = nullptr;
  if (known != nullptr && SUCCEEDED(known(kLocalAppData, 0, nullptr, &found))) folder = found;
  CoTaskMemFree(found);
  if (folder.empty()) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path))) return {};
    folder = path;
  }
  return Utf8FromWide(folder) + "\\Querlo\\icons";
}

// As the bar's Enter: the default verb, no parameters, C:\ as the folder. The program ends
// right after, so the shell is told to finish its work before it returns; a failure is told
// on standard error instead of in a message box.
std::string OpenWithDesktop(const std::string& address) {
  const ComScope com;
  const std::wstring wide = WideFromUtf8(address);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpFile = wide.c_str();
  info.lpDirectory = L"C:\\";
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&info)) return {};
  return "the address could not be handed to the browser (error " +
         std::to_string(static_cast<unsigned long>(GetLastError())) + ")";
}

}  // namespace querlo::cli
