// windows.h first: shellapi.h and shlobj.h depend on it.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_console_win.h"
#include "cli/cli_platform.h"
#include "icons/icon_book_win.h"
#include "import/keyword_database_win.h"
#include "links/legacy_code_page_win.h"
#include "platform/careful_save_win.h"
#include "platform/com_scope_win.h"
#include "platform/file_system_win.h"
#include "platform/wide_text_win.h"

namespace querlo::cli {

std::unique_ptr<FileSaver> OpenFileSaver() {
  return std::make_unique<Win32FileSaver>(PathText::Utf8);
}

std::unique_ptr<import::KeywordDatabase> OpenKeywordDatabase() {
  return std::make_unique<import::WinSqliteKeywordDatabase>();
}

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

const FileSaver& Saver() {
  static const Win32FileSaver saver(PathText::Utf8);
  return saver;
}

std::unique_ptr<LegacyCodePage> OpenLegacyCodePage(int number) {
  if (number <= 0 || !IsValidCodePage(static_cast<UINT>(number))) return nullptr;
  return std::make_unique<CommandLineCodePage>(static_cast<unsigned>(number));
}

// The same folders as the bar's.
std::string OwnIconFolder() {
  return icons::IconBook::OwnFolder();
}

std::string IconCacheFolder() {
  return icons::IconBook::CacheFolder();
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
