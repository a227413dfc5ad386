#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/file_system.h"

namespace querlo {
namespace {

std::string TempPath(const char* name) {
  return testing::TempDir() + name;
}

TEST(StdFileSystem, ReadsEveryByteAsWritten) {
  std::string bytes = "A\r\nB\rC\nD";
  bytes += '\0';
  bytes += "\xA9 end";
  bytes += std::string(70000, 'x');  // more than one buffer's worth
  const std::string path = TempPath("querlo-read.txt");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);

  StdFileSystem files;
  std::string read;
  EXPECT_TRUE(files.Exists(path));
  EXPECT_TRUE(files.ReadAll(path, read));
  EXPECT_EQ(read, bytes);
  std::remove(path.c_str());
}

TEST(StdFileSystem, MissingFilesAndDirectoriesDoNotExist) {
  StdFileSystem files;
  std::string read = "stale";
  EXPECT_FALSE(files.Exists(TempPath("querlo-no-such-file.txt")));
  EXPECT_FALSE(files.ReadAll(TempPath("querlo-no-such-file.txt"), read));
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(files.Exists(testing::TempDir()));
  EXPECT_FALSE(files.Exists(""));
}

TEST(StdFileSystem, ReadsAnEmptyFile) {
  const std::string path = TempPath("querlo-empty.txt");
  std::fclose(std::fopen(path.c_str(), "wb"));
  StdFileSystem files;
  std::string read = "stale";
  EXPECT_TRUE(files.ReadAll(path, read));
  EXPECT_TRUE(read.empty());
  std::remove(path.c_str());
}

}  // namespace
}  // namespace querlo
