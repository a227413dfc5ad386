#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "platform/file_system.h"

namespace querlo {
namespace {

std::string TempPath(const std::string& name) {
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

// The size comes from the open file, before anything is allocated: a sparse file of 8 GB costs
// nothing to refuse.
TEST(StdFileSystem, RefusesFilesOverTheLimit) {
  const std::string path = TempPath("querlo-large.txt");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("0123456789", out);
  std::fclose(out);
  StdFileSystem files;
  std::string read = "stale";
  EXPECT_EQ(files.Read(path, 10, read), ReadResult::Done);
  EXPECT_EQ(read, "0123456789");
  EXPECT_EQ(files.Read(path, 9, read), ReadResult::TooLarge);
  EXPECT_TRUE(read.empty());

  ASSERT_EQ(::truncate(path.c_str(), off_t{8} << 30), 0);
  EXPECT_EQ(files.Read(path, 64u << 20, read), ReadResult::TooLarge);
  EXPECT_TRUE(read.empty());
  std::remove(path.c_str());
}

// A file just written may be written again within the same tick of a coarse clock, so only a
// time some seconds past is settled; any write, even of the same size, changes the stamp.
TEST(StdFileSystem, StampsChangeWithEveryWriteAndSettleWithTime) {
  const std::string path = TempPath("querlo-stamp.txt");
  const auto write = [&path](const char* text) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs(text, out);
    std::fclose(out);
  };
  const auto set_time = [&path](std::time_t seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  StdFileSystem files;
  std::string read;
  FileStamp fresh, old, rewritten, nudged;
  write("abc");
  ASSERT_EQ(files.ReadStamped(path, 100, read, fresh, ReadRoom::Exact), ReadResult::Done);
  set_time(std::time(nullptr) - 3600, 0);
  ASSERT_EQ(files.ReadStamped(path, 100, read, old, ReadRoom::Exact), ReadResult::Done);
  write("xyz");
  set_time(std::time(nullptr) - 3600, 0);
  ASSERT_EQ(files.ReadStamped(path, 100, read, rewritten, ReadRoom::Exact), ReadResult::Done);
  set_time(std::time(nullptr) - 3600, 1);
  ASSERT_EQ(files.ReadStamped(path, 100, read, nudged, ReadRoom::Exact), ReadResult::Done);

  EXPECT_FALSE(fresh.settled);
  EXPECT_TRUE(old.settled);
  EXPECT_EQ(old.size, 3u);
  EXPECT_NE(old.write_time, fresh.write_time);
  EXPECT_NE(nudged.write_time, rewritten.write_time);
  std::remove(path.c_str());
}

// A path that became a FIFO after the existence test: refused at once, not waited on. Were
// the open to wait for a writer, the helper would end the wait and the read would succeed.
TEST(StdFileSystem, RefusesAFifoWithoutWaiting) {
  const std::string path = TempPath("querlo-fifo-" + std::to_string(::getpid()));
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    while (!done) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        ::close(fd);
        return;
      }
      std::this_thread::yield();
    }
  });
  StdFileSystem files;
  std::string read;
  EXPECT_EQ(files.Read(path, 64u << 20, read), ReadResult::Unreadable);
  done = true;
  writer.join();
  std::remove(path.c_str());
}

}  // namespace
}  // namespace querlo
