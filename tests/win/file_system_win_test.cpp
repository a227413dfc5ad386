/*
 * Runs Win32FileSystem on real files in a temporary directory that each test creates and removes.
 * Make writes a small file with the wanted attributes and returns its path, which the tests hand
 * to Exists and ReadAll.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/file_system_win.h"

namespace querlo {
namespace {

class WinFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH] = {};
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    dir_ = std::string(temp) + "querlo-files-" + std::to_string(GetCurrentProcessId());
    // Fails if the directory exists already, so no test starts among leftover files.
    ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr));
  }
  void TearDown() override {
    for (const char* name : {"plain.txt", "hidden.txt", "system.txt", "readonly.txt"}) {
      const std::string path = dir_ + "\\" + name;
      // DeleteFileA refuses a read-only file, so the attributes are cleared first. Names a test
      // did not create just fail here without effect.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(path.c_str());
    }
    RemoveDirectoryA((dir_ + "\\sub.txt").c_str());
    RemoveDirectoryA(dir_.c_str());
  }
  std::string Make(const char* name, DWORD attributes) {
    const std::string path = dir_ + "\\" + name;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, "[Web]\r\n", 7, &written, nullptr);
    CloseHandle(file);
    // FILE_ATTRIBUTE_NORMAL is valid only alone and need not read back, as Windows may mark a new
    // file as archive. Other attributes are checked by mask, because a file that never became
    // hidden would prove nothing.
    if (attributes != FILE_ATTRIBUTE_NORMAL) {
      EXPECT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
      EXPECT_EQ(GetFileAttributesA(path.c_str()) & attributes, attributes) << path;
    }
    return path;
  }

  std::string dir_;
  Win32FileSystem files_;
};

TEST_F(WinFiles, OnlyOrdinaryVisibleFilesExist) {
  EXPECT_TRUE(files_.Exists(Make("plain.txt", FILE_ATTRIBUTE_NORMAL)));
  EXPECT_TRUE(files_.Exists(Make("readonly.txt", FILE_ATTRIBUTE_READONLY)));
  EXPECT_FALSE(files_.Exists(Make("hidden.txt", FILE_ATTRIBUTE_HIDDEN)));
  EXPECT_FALSE(files_.Exists(Make("system.txt", FILE_ATTRIBUTE_SYSTEM)));
  // A directory named like a text file: the answer must come from its attributes, not its
  // extension.
  ASSERT_TRUE(CreateDirectoryA((dir_ + "\\sub.txt").c_str(), nullptr));
  EXPECT_FALSE(files_.Exists(dir_ + "\\sub.txt"));
  EXPECT_FALSE(files_.Exists(dir_));
  EXPECT_FALSE(files_.Exists(dir_ + "\\missing.txt"));
  EXPECT_FALSE(files_.Exists(""));
}

TEST_F(WinFiles, ReadsWholeFiles) {
  std::string bytes;
  EXPECT_TRUE(files_.ReadAll(Make("plain.txt", FILE_ATTRIBUTE_NORMAL), bytes));
  // The carriage return must survive, which a read in text mode would drop.
  EXPECT_EQ(bytes, "[Web]\r\n");
  EXPECT_FALSE(files_.ReadAll(dir_ + "\\missing.txt", bytes));
}

// With the manifest's UTF-8 code page the ...A calls and fopen take paths in any script; the
// wide call sees the same file under the same name, so nothing was lost on the way.
TEST_F(WinFiles, PathsInAnyScript) {
  const struct {
    const char* name;
    const wchar_t* wide_name;
  } cases[] = {
      {"\u738b.txt", L"\u738b.txt"},
      {"\u0421\u043b\u043e\u0432\u0430.txt", L"\u0421\u043b\u043e\u0432\u0430.txt"},
      {"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1.txt", L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1.txt"},
  };
  for (const auto& c : cases) {
    const std::string path = Make(c.name, FILE_ATTRIBUTE_NORMAL);
    const std::wstring wide = std::wstring(dir_.begin(), dir_.end()) + L"\\" + c.wide_name;
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES) << c.name;
    EXPECT_TRUE(files_.Exists(path)) << c.name;
    std::string bytes;
    EXPECT_TRUE(files_.ReadAll(path, bytes)) << c.name;
    EXPECT_EQ(bytes, "[Web]\r\n") << c.name;
    // TearDown knows only its fixed names; a file left here would keep the directory from being
    // removed.
    DeleteFileA(path.c_str());
  }
}

}  // namespace
}  // namespace querlo
