#include "platform/careful_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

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

TEST_F(CarefulSave, ALinkIsSavedThrough) {
  const std::string real = folder_ + "/real.txt", link = folder_ + "/link.txt";
  Put(real, "first");
  ASSERT_EQ(::symlink("real.txt", link.c_str()), 0);
  EXPECT_TRUE(saver_.Save(link, "second").Saved());
  struct stat info {};
  EXPECT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(Slurp(real), "second");
  EXPECT_EQ(Slurp(BackupPathOf(real)), "first");
  for (const std::string& path : {real, link, BackupPathOf(real)}) std::remove(path.c_str());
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

// A disk that fills up during the write, as a file size limit makes one: the write fails, the
// temporary file goes, and the file and its backup are as they were.
TEST_F(CarefulSave, AFullDiskLeavesTheFileAsItWas) {
  Put(path_, "kept");
  Put(BackupPathOf(path_), "old backup");
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const SaveResult result = saver_.Save(path_, std::string(4096, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result.failure, SaveFailure::DiskFull) << result.detail;
  EXPECT_EQ(Slurp(path_), "kept");
  EXPECT_EQ(Slurp(BackupPathOf(path_)), "old backup");
  EXPECT_FALSE(Exists(TemporaryPathOf(path_)));
}

}  // namespace
}  // namespace querlo
