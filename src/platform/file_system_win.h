// Files on Windows: the existence test follows the file's attributes.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace querlo {

class Win32FileSystem : public StdFileSystem {
 public:
  // An ordinary file: GetFileAttributesA knows the path and it is neither a directory nor
  // hidden nor a system file. The path is passed exactly as given.
  bool Exists(const std::string& path) const override;
};

}  // namespace querlo
