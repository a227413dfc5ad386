// Files on Windows: the existence test follows the file's attributes.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace querlo {

// How the program's paths are written: in the process's ANSI code page, as the program's ...A
// calls take them, or in UTF-8, opened through the wide calls whatever that code page is.
enum class PathText { Ansi, Utf8 };

class Win32FileSystem : public StdFileSystem {
 public:
  explicit Win32FileSystem(PathText paths = PathText::Ansi) : paths_(paths) {}

  // An ordinary file: GetFileAttributes knows the path and it is neither a directory nor
  // hidden nor a system file. The path is passed exactly as given.
  bool Exists(const std::string& path) const override;

 protected:
  int OpenForReading(const std::string& path) const override;

 private:
  PathText paths_;
};

}  // namespace querlo
