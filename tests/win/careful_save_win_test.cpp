/*
 * Runs the file saver against real files in a scratch folder and reads the results back from disk.
 * Successful saves must replace the content and keep the previous version as a backup, while
 * refused ones must report their reason. After either, no temporary file may remain beside the
 * target.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/careful_save_win.h"
#include "platform/file_system_win.h"

namespace querlo {
namespace {

class WinCarefulSave : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH] = {};
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = std::string(temp) + "querlo-save-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
    // A name outside ASCII: the saver's wide calls take the program's UTF-8 paths.
    path_ = folder_ + "\\M\xC3\xBCnchen.txt";
  }
  void TearDown() override {
    for (const std::string& path : {path_, BackupPathOf(path_), TemporaryPathOf(path_)}) {
      // DeleteFileW refuses a read-only file, and one left behind would keep RemoveDirectoryA from
      // removing the folder.
      SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(Wide(path).c_str());
    }
    RemoveDirectoryA(folder_.c_str());
  }
  static std::wstring Wide(const std::string& utf8) {
    // UTF-16 never needs more units than UTF-8 has bytes, so this is room enough; the name
    // München.txt goes from 12 bytes to 11 units. The call returns the count that the resize trims
    // to.
    std::wstring wide(utf8.size() + 1, L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0],
                            static_cast<int>(wide.size()))));
    return wide;
  }
  std::string Read(const std::string& path) const {
    std::string bytes;
    files_.ReadAll(path, bytes);
    return bytes;
  }
  void Put(const std::string& path, const std::string& bytes) const {
    ASSERT_TRUE(saver_.Save(path, bytes).Saved()) << path;
  }
  DWORD Attributes(const std::string& path) const { return GetFileAttributesW(Wide(path).c_str()); }

  std::string folder_;
  std::string path_;
  Win32FileSaver saver_{PathText::Utf8};
  Win32FileSystem files_{PathText::Utf8};
};

TEST_F(WinCarefulSave, ReplacesTheFileKeepingItsAttributesAndOneGenerationBehind) {
  Put(path_, "first\r\n");
  EXPECT_EQ(Read(path_), "first\r\n");
  EXPECT_EQ(Attributes(BackupPathOf(path_)), INVALID_FILE_ATTRIBUTES) << "a new file's backup";

  ASSERT_TRUE(SetFileAttributesW(Wide(path_).c_str(), FILE_ATTRIBUTE_ARCHIVE));
  Put(path_, "second\r\n");
  // The length is explicit because a C string would end at the NUL: five letters, the NUL and 0xFF
  // make 7 bytes. This third save pushes "first" out of the backup.
  Put(path_, std::string("third\0\xff", 7));
  EXPECT_EQ(Read(path_), std::string("third\0\xff", 7));
  EXPECT_EQ(Read(BackupPathOf(path_)), "second\r\n");
  EXPECT_EQ(Attributes(TemporaryPathOf(path_)), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(Attributes(path_) & FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(WinCarefulSave, SaysWhyAndLeavesTheFileAsItWas) {
  Put(path_, "kept");
  // The second save creates a backup, so the test can show that a refused save leaves that alone
  // too.
  Put(path_, "kept too");
  ASSERT_TRUE(SetFileAttributesW(Wide(path_).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(saver_.Save(path_, "lost").failure, SaveFailure::ReadOnly);
  EXPECT_EQ(Read(path_), "kept too");
  EXPECT_EQ(Read(BackupPathOf(path_)), "kept");
  EXPECT_EQ(Attributes(TemporaryPathOf(path_)), INVALID_FILE_ATTRIBUTES);

  EXPECT_EQ(saver_.Save(folder_ + "\\gone\\Main.txt", "lost").failure, SaveFailure::FolderGone);
  EXPECT_EQ(saver_.Save(folder_, "lost").failure, SaveFailure::Failed);
}

TEST_F(WinCarefulSave, AFileHeldOpenAgainstWritingIsInUse) {
  Put(path_, "kept");
  // Sharing only reads makes Windows refuse others write or delete access until the handle is
  // closed.
  const HANDLE held = CreateFileW(Wide(path_).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const SaveResult result = saver_.Save(path_, "lost");
  CloseHandle(held);
  EXPECT_EQ(result.failure, SaveFailure::InUse) << result.detail;
  EXPECT_EQ(Read(path_), "kept");
  EXPECT_EQ(Attributes(TemporaryPathOf(path_)), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace querlo
