// The winsqlite3 seam under Wine: the stand-in DLL put where Windows keeps its own (System32,
// the only folder the program looks in), a database made through it, and the browser's
// engines read back through the seam exactly as the program reads them.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "import/keyword_database_win.h"

namespace querlo::import {
namespace {

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return folder;
}

// The stand-in built beside this test, copied into System32 of the throw-away prefix.
bool InstallStandIn() {
  const std::wstring target = SystemFolder() + L"\\winsqlite3.dll";
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  return CopyFileW(L"winsqlite3.dll", target.c_str(), TRUE) != 0;
}

using Open = int(__stdcall*)(const char*, sqlite3**);
using Exec = int(__stdcall*)(sqlite3*, const char*, void*, void*, char**);
using Close = int(__stdcall*)(sqlite3*);

// A Web Data of the test's own, made with the stand-in's own calls, as its bytes.
std::string MadeDatabase(const char* sql) {
  const HMODULE dll = LoadLibraryW(L"winsqlite3.dll");
  EXPECT_NE(dll, nullptr);
  const auto open =
      reinterpret_cast<Open>(reinterpret_cast<void*>(GetProcAddress(dll, "sqlite3_open")));
  const auto exec =
      reinterpret_cast<Exec>(reinterpret_cast<void*>(GetProcAddress(dll, "sqlite3_exec")));
  const auto close =
      reinterpret_cast<Close>(reinterpret_cast<void*>(GetProcAddress(dll, "sqlite3_close")));
  const char* path = "sqlite_win_test.db";
  DeleteFileA(path);
  sqlite3* db = nullptr;
  EXPECT_EQ(open(path, &db), 0);
  EXPECT_EQ(exec(db, sql, nullptr, nullptr, nullptr), 0);
  close(db);
  FreeLibrary(dll);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  DeleteFileA(path);
  return bytes;
}

TEST(WinSqlite, ReadsABrowsersEnginesThroughTheSystemsDll) {
  ASSERT_TRUE(InstallStandIn()) << "cannot put the stand-in winsqlite3.dll into System32";
  const WinSqliteKeywordDatabase database;
  ASSERT_TRUE(database.Available());
  const std::string bytes = MadeDatabase(
      "CREATE TABLE keywords (id INTEGER PRIMARY KEY, short_name VARCHAR, keyword VARCHAR, "
      "url VARCHAR);"
      "INSERT INTO keywords (short_name, keyword, url) VALUES "
      "('Tube', 'yt', 'https://tube.example/?q={searchTerms}'),"
      "('\xC3\x9C"
      "ber', '\xC3\xBC', 'https://u.example/?q={searchTerms}');");
  ASSERT_FALSE(bytes.empty());
  std::vector<BrowserKeyword> rows;
  ASSERT_EQ(database.ReadKeywords(bytes, 10, rows), DatabaseRead::kDone);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].short_name, "Tube");
  EXPECT_EQ(rows[0].url, "https://tube.example/?q={searchTerms}");
  EXPECT_EQ(rows[1].short_name,
            "\xC3\x9C"
            "ber");
  EXPECT_EQ(rows[1].keyword, "\xC3\xBC");
  EXPECT_EQ(database.ReadKeywords(bytes, 1, rows), DatabaseRead::kTooMany);
  EXPECT_EQ(database.ReadKeywords("not a database", 10, rows), DatabaseRead::kUnreadable);
}

}  // namespace
}  // namespace querlo::import
