#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <new>

#include "platform/file_system.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace querlo {

namespace {

#ifdef _WIN32
using Stat = struct _stati64;
int OpenNative(const std::string& path) {
  return ::_open(path.c_str(), _O_RDONLY | _O_BINARY);
}
int StatOpen(int file, Stat& info) {
  return ::_fstati64(file, &info);
}
long ReadSome(int file, char* into, std::size_t most) {
  return ::_read(file, into, static_cast<unsigned>(most < INT_MAX ? most : INT_MAX));
}
int Close(int file) {
  return ::_close(file);
}
bool IsOrdinary(const Stat& info) {
  return (info.st_mode & _S_IFMT) == _S_IFREG;
}
// Seconds: what the C library gives of the file's time.
std::int64_t WriteTime(const Stat& info) {
  return static_cast<std::int64_t>(info.st_mtime);
}
std::int64_t WriteSeconds(const Stat& info) {
  return static_cast<std::int64_t>(info.st_mtime);
}
#else
using Stat = struct stat;
// Non-blocking, so that opening a FIFO with no writer returns at once; for an ordinary file
// the flag changes nothing.
int OpenNative(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
int StatOpen(int file, Stat& info) {
  return ::fstat(file, &info);
}
long ReadSome(int file, char* into, std::size_t most) {
  for (;;) {
    const ssize_t got = ::read(file, into, most);
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}
int Close(int file) {
  return ::close(file);
}
bool IsOrdinary(const Stat& info) {
  return S_ISREG(info.st_mode);
}
// Nanoseconds, so that two writes in one second still differ where the file system tells.
std::int64_t WriteTime(const Stat& info) {
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}
std::int64_t WriteSeconds(const Stat& info) {
  return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}
#endif

// A write within this many seconds of the reading may still share its time with the next one.
constexpr std::int64_t kSettledSeconds = 3;

FileStamp StampOf(const Stat& info, std::uint64_t size) {
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  return FileStamp{size, WriteTime(info), now - WriteSeconds(info) >= kSettledSeconds};
}

// Closes the descriptor on every way out.
class OpenFile {
 public:
  explicit OpenFile(int file) : file_(file) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (file_ >= 0) Close(file_);
  }
  int get() const { return file_; }

 private:
  int file_;
};

// Reads to the end of the file into `bytes`, which is already sized for what fstat reported,
// so those bytes are copied once. A file that grows meanwhile is read on, up to the limit.
ReadResult ReadToEnd(int file, std::uint64_t max_bytes, std::string& bytes) {
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      char probe[4096];
      const long got = ReadSome(file, probe, sizeof probe);
      if (got < 0) return ReadResult::Unreadable;
      if (got == 0) return ReadResult::Done;
      if (bytes.size() + static_cast<std::size_t>(got) > max_bytes) return ReadResult::TooLarge;
      bytes.append(probe, static_cast<std::size_t>(got));
      have = bytes.size();
      continue;
    }
    const long got = ReadSome(file, &bytes[have], bytes.size() - have);
    if (got < 0) return ReadResult::Unreadable;
    if (got == 0) {  // shrunk since fstat
      bytes.resize(have);
      return ReadResult::Done;
    }
    have += static_cast<std::size_t>(got);
  }
}

// The room asked for, where there is memory for it: a file that fits without the room, as a
// large one may in a 32-bit process, is still read.
void ReserveRoom(std::string& bytes, std::uint64_t size, ReadRoom room) {
  const std::uint64_t capacity = CapacityFor(size, room);
  if (capacity == size || capacity > bytes.max_size()) return;
  try {
    bytes.reserve(static_cast<std::size_t>(capacity));
  } catch (const std::bad_alloc&) {
  }
}

ReadResult ReadOpen(int file, std::uint64_t max_bytes, std::string& bytes, FileStamp& stamp,
                    ReadRoom room) {
  Stat info{};
  if (StatOpen(file, info) != 0 || !IsOrdinary(info)) return ReadResult::Unreadable;
  const auto size = static_cast<std::uint64_t>(info.st_size < 0 ? 0 : info.st_size);
  stamp = StampOf(info, size);
  if (size > max_bytes) return ReadResult::TooLarge;
  if (size > bytes.max_size()) return ReadResult::NoMemory;
  ReserveRoom(bytes, size, room);
  bytes.resize(static_cast<std::size_t>(size));
  return ReadToEnd(file, max_bytes, bytes);
}

}  // namespace

bool StdFileSystem::Exists(const std::string& path) const {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int StdFileSystem::OpenForReading(const std::string& path) const {
  return OpenNative(path);
}

ReadResult StdFileSystem::Read(const std::string& path, std::uint64_t max_bytes,
                               std::string& bytes) const {
  FileStamp stamp;
  return ReadStamped(path, max_bytes, bytes, stamp, ReadRoom::Exact);
}

ReadResult StdFileSystem::ReadStamped(const std::string& path, std::uint64_t max_bytes,
                                      std::string& bytes, FileStamp& stamp, ReadRoom room) const {
  bytes.clear();
  stamp = FileStamp{};
  const OpenFile file(OpenForReading(path));
  if (file.get() < 0) return ReadResult::Unreadable;
  ReadResult result = ReadResult::NoMemory;
  try {
    result = ReadOpen(file.get(), max_bytes, bytes, stamp, room);
  } catch (const std::bad_alloc&) {
    // Within the limit, but a 32-bit process may still find no room for it.
  }
  if (result != ReadResult::Done) std::string().swap(bytes);
  return result;
}

}  // namespace querlo
