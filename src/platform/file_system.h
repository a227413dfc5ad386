// Files as the program sees them: an existence test and a whole-file read.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace querlo {

// How a whole-file read ended.
enum class ReadResult {
  Done,
  Unreadable,  // cannot be opened or read, or is no ordinary file once open
  TooLarge,    // longer than the most the caller takes; nothing was allocated for it
  NoMemory,    // within that limit, but there was no room for it
};

// A file's size and last-write time as they stood when it was read: two readings with the same
// stamp read the same bytes, unless something forged the time. `settled` when the file was last
// written a few seconds before the reading; only then does the next write surely get another
// time, where times are kept to the second or two (FAT keeps them to 2 seconds).
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t write_time = 0;  // in the platform's own unit
  bool settled = false;

  bool operator==(const FileStamp& other) const {
    return size == other.size && write_time == other.write_time && settled == other.settled;
  }
};

// How much room a whole-file read leaves in its buffer beyond the file's bytes.
enum class ReadRoom { Exact, ForGrowth };

// The capacity to allocate for a file of `size` bytes.
inline std::uint64_t CapacityFor(std::uint64_t size, ReadRoom room) {
  return room == ReadRoom::ForGrowth ? size + size / 8 : size;
}

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // True when the path, taken exactly as given, names an ordinary file. Directories count as
  // missing; on Windows so do hidden and system files.
  virtual bool Exists(const std::string& path) const = 0;
  // Reads the whole file as bytes, opening it and closing it before returning; a file of more
  // than `max_bytes` bytes is not read. Anything but Done leaves `bytes` empty. Never throws.
  virtual ReadResult Read(const std::string& path, std::uint64_t max_bytes,
                          std::string& bytes) const = 0;
  // Read, and `stamp` receives the file's stamp. A file system that keeps no times gives a stamp
  // that is never settled. With ReadRoom::ForGrowth, `bytes` is allocated with room for an
  // eighth of the file's size beyond its bytes, where a caller can convert the text as it grows
  // (legacy text turning into UTF-8) without moving it to a larger buffer.
  virtual ReadResult ReadStamped(const std::string& path, std::uint64_t max_bytes,
                                 std::string& bytes, FileStamp& stamp,
                                 ReadRoom /*room: without it, the caller moves the text*/) const {
    stamp = FileStamp{};
    return Read(path, max_bytes, bytes);
  }

  // Read with no limit beyond the memory there is.
  bool ReadAll(const std::string& path, std::string& bytes) const {
    return Read(path, std::numeric_limits<std::uint64_t>::max(), bytes) == ReadResult::Done;
  }
};

// The standard implementation. The open does not wait: a path that names a FIFO or a device
// (say, swapped in after the existence test) is refused once open instead of blocking the
// program, and the size is taken from the open file, so no other file can slip in between.
class StdFileSystem : public FileSystem {
 public:
  bool Exists(const std::string& path) const override;
  ReadResult Read(const std::string& path, std::uint64_t max_bytes,
                  std::string& bytes) const override;
  ReadResult ReadStamped(const std::string& path, std::uint64_t max_bytes, std::string& bytes,
                         FileStamp& stamp, ReadRoom room) const override;

 protected:
  // A C library descriptor open for reading, or -1. Here the path goes to the C library as it
  // is: on Windows, in the process's ANSI code page.
  virtual int OpenForReading(const std::string& path) const;
};

}  // namespace querlo
