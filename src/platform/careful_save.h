// A user's file written as an editor saves it: the new bytes go beside the file under a
// temporary name and are flushed to disk, and only then take the file's place in one step.
// The version before stays as NAME.bak, one generation. Whatever fails, the file is as it was.
// The platform's own: rename(2) after fsync here (careful_save_posix.cpp), ReplaceFileW on
// Windows (careful_save_win.cpp).
#pragma once

#include <string>
#include <string_view>

namespace querlo {

// Why a save did not happen, as a person can act on it.
enum class SaveFailure {
  None,
  ReadOnly,    // the file, or its folder, may not be written
  DiskFull,    // no room for the new version
  FolderGone,  // the file's folder is not there (any more)
  InUse,       // another program holds the file open against writing
  Failed,      // anything else: `detail` says what
};

struct SaveResult {
  SaveFailure failure = SaveFailure::None;
  std::string detail;  // the system's own words, where it gave any

  bool Saved() const { return failure == SaveFailure::None; }
};

// Where the version before goes: the file's own name with ".bak" after it.
inline std::string BackupPathOf(const std::string& path) {
  return path + ".bak";
}
// The temporary name beside the file, which a crash may leave behind and the next save takes.
inline std::string TemporaryPathOf(const std::string& path) {
  return path + ".querlo-new";
}

class FileSaver {
 public:
  virtual ~FileSaver() = default;
  // Puts `bytes` in the place of the file at `path` (a file there or not; a file that was not
  // there gets no backup). Never throws.
  virtual SaveResult Save(const std::string& path, std::string_view bytes) const = 0;
};

#ifndef _WIN32
// The file keeps its permission bits; a file with none of its write bits set counts as
// read-only even to root, as a read-only file does on Windows.
class PosixFileSaver : public FileSaver {
 public:
  SaveResult Save(const std::string& path, std::string_view bytes) const override;
};
#endif

}  // namespace querlo
