#include "platform/careful_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "shell_text.h"

namespace querlo {
namespace {

using testing_shell::Slurp;

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

class CarefulSave : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::TempDir() + "querlo-save-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    path_ = folder_ + "/Main.txt";
  }
  void TearDown() override {
    for (const std::string& path : {path_, BackupPathOf(path_), TemporaryPathOf(path_)})
      std::remove(path.c_str());
    ::rmdir(folder_.c_str());
  }

  std::string folder_;
  std::string path_;
  PosixFileSaver saver_;
};

TEST_F(CarefulSave, ReplacesTheFileAndKeepsOneGenerationBehind) {
  Put(path_, "first\r\n");
  ::chmod(path_.c_str(), 0640);
  ASSERT_TRUE(saver_.Save(path_, "second\r\n").Saved());
  EXPECT_EQ(Slurp(path_), "second\r\n");
  EXPECT_EQ(Slurp(BackupPathOf(path_)), "first\r\n");

  ASSERT_TRUE(saver_.Save(path_, std::string("third\0\xff", 7)).Saved());
  EXPECT_EQ(Slurp(path_), std::string("third\0\xff", 7));
  EXPECT_EQ(Slurp(BackupPathOf(path_)), "second\r\n");
  EXPECT_FALSE(Exists(TemporaryPathOf(path_)));
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(CarefulSave, ANewFileHasNoBackup) {
  Put(TemporaryPathOf(path_), "left by a crash");
  ASSERT_TRUE(saver_.Save(path_, "new").Saved());
  EXPECT_EQ(Slurp(path_), "new");
  EXPECT_FALSE(Exists(BackupPathOf(path_)));
  EXPECT_FALSE(Exists(TemporaryPathOf(path_)));
}

TEST_F(CarefulSave, SaysWhyAndLeavesTheFileAsItWas) {
  Put(path_, "kept");
  Put(BackupPathOf(path_), "old backup");
  ::chmod(path_.c_str(), 0444);
  EXPECT_EQ(saver_.Save(path_, "lost").failure, SaveFailure::ReadOnly);
  EXPECT_EQ(Slurp(path_), "kept");
  EXPECT_EQ(Slurp(BackupPathOf(path_)), "old backup");
  EXPECT_FALSE(Exists(TemporaryPathOf(path_)));

  EXPECT_EQ(saver_.Save(folder_ + "/gone/Main.txt", "lost").failure, SaveFailure::FolderGone);
  EXPECT_EQ(saver_.Save(folder_, "lost").failure, SaveFailure::Failed);
}

}  // namespace
}  // namespace querlo
