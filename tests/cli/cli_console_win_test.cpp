// What reaches a console and a file through querlo-links.exe's standard output: every
// character on a console whatever its code page, and the UTF-8 bytes unchanged in a file.
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "cli/cli_console_win.h"
#include "platform/wide_text_win.h"

namespace querlo::cli {
namespace {

// Gathering 5 bytes at a time cuts the characters of two and three bytes at every place.
constexpr std::size_t kSmall = 5;
// CJK is left out: a console gives such a character two cells, and reads it back twice.
const char* const kTexts[] = {"plain", "Ελληνικά", "Кириллица €", "a€bλ"};

void Write(HANDLE handle, const std::string& text, bool console) {
  HandleBuffer buffer(handle, kSmall);
  EXPECT_EQ(buffer.IsConsole(), console);
  std::ostream out(&buffer);
  out << text << '\n' << std::flush;
  EXPECT_TRUE(out.good()) << text;
}

TEST(ConsoleOutput, ConsoleShowsEveryCharacterInAnyCodePage) {
  // A console of the test's own: under Wine the process starts with one that has no window and
  // refuses SetConsoleOutputCP.
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << GetLastError();
  ASSERT_TRUE(SetConsoleOutputCP(437)) << "OEM United States: no Greek, no Cyrillic, no euro";
  for (const std::string text : kTexts) {
    HANDLE screen =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE) << GetLastError();
    Write(screen, text, true);
    wchar_t shown[40] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, shown, 40, COORD{0, 0}, &read));
    std::wstring row(shown, read);
    row.erase(row.find_last_not_of(L' ') + 1);
    EXPECT_EQ(Utf8FromWide(row), text);
    CloseHandle(screen);
  }
}

TEST(ConsoleOutput, FileGetsTheUtf8Bytes) {
  wchar_t folder[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  const std::wstring path =
      folder + std::wstring(L"querlo-out-") + std::to_wstring(GetCurrentProcessId()) + L".txt";
  for (const std::string text : {"plain", "Ελληνικά 中文", "Кириллица €"}) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    Write(file, text, false);
    std::string bytes(64, '\0');
    DWORD read = 0;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    EXPECT_TRUE(ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr));
    bytes.resize(read);
    EXPECT_EQ(bytes, text + "\n");  // LF alone, as on Linux
    CloseHandle(file);
  }
  DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace querlo::cli
