/*
 * Checks the Windows side of opening a private window against the system itself. The portable
 * command line splitter is compared with CommandLineToArgvW, and the https handler is read from
 * the current user's registry. The registry tests first register a handler of their own, then ask
 * for its open command; one goes on to plan and start a copied program and reads back what that
 * program logged. They overwrite the user's own choice, so SetUp must save it first and TearDown
 * put it back.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "../support/command_line_split.h"
#include "bar/private_window.h"
#include "platform/default_browser_win.h"

namespace querlo {
namespace {

using Arguments = std::vector<std::string>;

std::wstring Wide(const std::string& text) {
  // UTF-8 never gives more UTF-16 units than it has bytes; the extra one is for the terminator,
  // which the returned length counts and the resize drops. A failed conversion gives an empty
  // string.
  std::wstring wide(text.size() + 1, L'\0');
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
  wide.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  // One UTF-16 unit takes at most three bytes in UTF-8; a surrogate pair takes four for its two
  // units.
  std::string text(wide.size() * 3 + 1, '\0');
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &text[0],
                                         static_cast<int>(text.size()), nullptr, nullptr);
  text.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
  return text;
}

Arguments WindowsSplit(const std::string& line) {
  int count = 0;
  wchar_t** split = CommandLineToArgvW(Wide(line).c_str(), &count);
  Arguments arguments;
  for (int i = 0; split != nullptr && i < count; ++i) arguments.push_back(Utf8(split[i]));
  // The pointers and their strings are one block, so a single call frees them, after the copies
  // are made.
  LocalFree(split);
  return arguments;
}

// The portable splitter that the core's tests trust must split as Windows does.
TEST(DefaultBrowserWin, SplitCommandLineAgreesWithCommandLineToArgvW) {
  // Backslashes count as escapes only before a quote: a\\\"b is read as a\"b, "c\\" as c\, while
  // d\e stays as it is.
  const std::string lines[] = {
      R"("C:\a b\p.exe" x y)",
      "C:\\a\\p.exe   x\t y ",
      R"(C:\a\ "b c\")",
      R"(p a\\\"b "c\\" d\e)",
      R"(p "" x"y z"w "a""b")",
      R"(p "open)",
      R"("C:\b\chrome.exe" --incognito "https://x.example/?q=\"exact phrase\"")",
      PrivateCommandLine(R"(C:\f\firefox.exe)", "-private-window", R"(https://x.example/d\)"),
      PrivateCommandLine("C:\\\u00e9\\msedge.exe", "--inprivate",
                         "https://x.example/?q=\u6771\u4eac+\"a\\\"b\""),
  };
  for (const std::string& line : lines)
    EXPECT_EQ(SplitCommandLine(line), WindowsSplit(line)) << line;
}

// Registers a throw-away ProgId as the https handler of the current user, and puts the
// previous choice back afterwards.
class DefaultBrowserRegistry : public ::testing::Test {
 protected:
  const std::wstring user_choice_ =
      L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\https\\UserChoice";
  const std::wstring prog_id_ = L"QuerloTestHTML" + std::to_wstring(GetCurrentProcessId());
  // Built from prog_id_, which must therefore stay declared above it.
  const std::wstring classes_ = L"Software\\Classes\\" + prog_id_;

  void SetUp() override { saved_ = Read(user_choice_, L"ProgId"); }
  void TearDown() override {
    // Deepest key first, since RegDeleteKeyW refuses a key that still has subkeys; the empty
    // suffix removes the class itself.
    for (const wchar_t* key : {L"\\shell\\open\\command", L"\\shell\\open", L"\\shell", L""})
      RegDeleteKeyW(HKEY_CURRENT_USER, (classes_ + key).c_str());
    if (saved_)
      Write(user_choice_, L"ProgId", REG_SZ, *saved_);
    else if (const HKEY handle = Open(user_choice_)) {
      RegDeleteValueW(handle, L"ProgId");
      RegCloseKey(handle);
    }
  }

  // Creates the key when it is absent, so Write needs no preparation. Read opens without creating
  // and leaves the registry as it was.
  static HKEY Open(const std::wstring& key) {
    HKEY handle = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_QUERY_VALUE,
                    nullptr, &handle, nullptr);
    return handle;
  }
  static void Write(const std::wstring& key, const wchar_t* name, DWORD type,
                    const std::wstring& value) {
    const HKEY handle = Open(key);
    ASSERT_NE(handle, nullptr);
    // The size is in bytes and includes the terminator.
    RegSetValueExW(handle, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
  }
  static std::optional<std::wstring> Read(const std::wstring& key, const wchar_t* name) {
    wchar_t value[512] = {};
    // Offers 1022 of the 1024 bytes, so the last character stays zero and a value stored without a
    // terminator still ends.
    DWORD size = sizeof value - sizeof(wchar_t);
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
      return std::nullopt;
    const LONG status =
        RegQueryValueExW(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return std::wstring(value);
  }
  // Links the two halves of the lookup: the choice names the ProgId, and the unnamed default value
  // of its command key holds the command.
  void Register(DWORD type, const std::wstring& command) {
    Write(user_choice_, L"ProgId", REG_SZ, prog_id_);
    Write(classes_ + L"\\shell\\open\\command", nullptr, type, command);
  }

  // Empty when the user had no choice; TearDown then deletes the value instead of writing one.
  std::optional<std::wstring> saved_;
  Win32DefaultBrowser browser_;
};

TEST_F(DefaultBrowserRegistry, ReadsTheOpenCommandOfTheChosenProgId) {
  const std::wstring command =
      L"\"C:\\Program Files\\Z\u00fcrich\\chrome.exe\" --single-argument %1";
  Register(REG_SZ, command);
  EXPECT_EQ(browser_.HttpsOpenCommand(), Utf8(command));

  // Expansion uses this process's environment. Only the variable is replaced: the %1 placeholder
  // must come through untouched.
  SetEnvironmentVariableW(L"QUERLO_TEST_BROWSERS", L"C:\\B\u00e4r");
  Register(REG_EXPAND_SZ, L"%QUERLO_TEST_BROWSERS%\\firefox.exe -osint -url \"%1\"");
  EXPECT_EQ(browser_.HttpsOpenCommand(), "C:\\B\u00e4r\\firefox.exe -osint -url \"%1\"");
  SetEnvironmentVariableW(L"QUERLO_TEST_BROWSERS", nullptr);

  Write(user_choice_, L"ProgId", REG_SZ, prog_id_ + L"Missing");  // a ProgId with no class
  EXPECT_EQ(browser_.HttpsOpenCommand(), std::nullopt);
}

// The whole way a private window takes: the registered command, the plan, CreateProcessW, and
// the arguments as the started program reads them.
TEST_F(DefaultBrowserRegistry, StartsTheBrowserWithTheSwitchAndTheAddressAsOneArgument) {
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring tests_dir = module;
  // Keeps the trailing separator, so the recorder's file name can be appended directly.
  tests_dir.resize(tests_dir.find_last_of(L"\\/") + 1);
  wchar_t temp[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  // The space and the accented letter put both the quoting and the encoding of the program's path
  // to the test.
  const std::wstring dir =
      std::wstring(temp) + L"querlo browser \u00e9 " + std::to_wstring(GetCurrentProcessId());
  const std::wstring program = dir + L"\\chrome.exe";
  const std::wstring log = dir + L"\\opened.txt";
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  ASSERT_TRUE(
      CopyFileW((tests_dir + Wide(QUERLO_BROWSER_RECORDER)).c_str(), program.c_str(), FALSE))
      << Utf8(tests_dir + Wide(QUERLO_BROWSER_RECORDER));
  // Set before the start, because a child inherits the environment as it is at that moment.
  SetEnvironmentVariableW(L"QUERLO_BROWSER_LOG", log.c_str());
  Register(REG_SZ, L"\"" + program + L"\" --single-argument %1");

  // The final backslash is the hard case: left single before the closing quote, it would escape
  // that quote and the argument would not end there.
  const std::string address =
      "https://www.google.com/search?q=%22exact+phrase%22+\"quoted\"+a\\\"b+Z\u00fcrich\\";
  const PrivateWindowPlan plan = PlanPrivateWindow(browser_.HttpsOpenCommand(), address);
  ASSERT_EQ(plan.kind, PrivatePlanKind::kLaunch) << plan.why_not;
  ASSERT_TRUE(browser_.StartProcess(plan.program, plan.command_line));

  HANDLE file = INVALID_HANDLE_VALUE;
  std::string record;
  // Polls for up to 10 s until the blank line that ends a record appears. Each round reads the
  // file from its start and replaces the text, so a half-written record is simply read again.
  for (int wait = 0; wait < 200 && record.find("\n\n") == std::string::npos; ++wait) {
    Sleep(50);
    file = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    char buffer[4096] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    record.assign(buffer, read);
  }
  SetEnvironmentVariableW(L"QUERLO_BROWSER_LOG", nullptr);
  DeleteFileW(log.c_str());
  // Windows does not delete the file of a running program, so this retries for up to 2.5 s while
  // the copy exits; the directory must be empty before it can go.
  for (int attempt = 0; attempt < 50 && !DeleteFileW(program.c_str()); ++attempt) Sleep(50);
  RemoveDirectoryW(dir.c_str());

  // The raw command line comes first, then one argument a line. The registered --single-argument
  // must not appear.
  EXPECT_EQ(record,
            plan.command_line + "\n" + Utf8(program) + "\n--incognito\n" + address + "\n\n");
}

TEST_F(DefaultBrowserRegistry, StartProcessFailsForAMissingProgram) {
  EXPECT_FALSE(browser_.StartProcess("C:\\no such folder\\chrome.exe",
                                     "\"C:\\no such folder\\chrome.exe\" --incognito \"x\""));
}

}  // namespace
}  // namespace querlo
