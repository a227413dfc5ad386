// The files of a folder the program keeps for itself (the engines' icons): read whole, written
// whole beside their place and renamed over it, removed, listed with their sizes and times.
// Paths are UTF-8 on every system (Windows: through the wide calls, whatever the code page).
// Times are seconds since 1970, the clock files are stamped with. Never throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace querlo {

struct FolderFile {
  std::string name;  // within its folder
  std::uint64_t bytes = 0;
  std::int64_t written_at = 0;
};

class FolderFiles {
 public:
  virtual ~FolderFiles() = default;
  virtual std::int64_t Now() const = 0;
  // When an ordinary file was last written; nothing when there is none at `path`.
  virtual std::optional<std::int64_t> WrittenAt(const std::string& path) const = 0;
  // As FileSystem::Read: an ordinary file of at most `max_bytes`, or Unreadable / TooLarge.
  virtual ReadResult Read(const std::string& path, std::uint64_t max_bytes,
                          std::string& bytes) const = 0;
  // Written beside its place and renamed over it, so that a reader never sees half of it; the
  // folders on the way are made.
  virtual bool Replace(const std::string& path, const std::string& bytes) = 0;
  virtual void Remove(const std::string& path) = 0;
  // The ordinary files directly in `folder`.
  virtual std::vector<FolderFile> List(const std::string& folder) const = 0;
};

// This system's: the C library's calls on POSIX (folder_files_posix.cpp), the wide calls on
// Windows (folder_files_win.cpp).
FolderFiles& SystemFolderFiles();

}  // namespace querlo
