// Files as the program sees them: an existence test and a whole-file read.
#pragma once

#include <string>

namespace querlo {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // True when the path, taken exactly as given, names an ordinary file. Directories count as
  // missing; on Windows so do hidden and system files.
  virtual bool Exists(const std::string& path) const = 0;
  // Reads the whole file as bytes, opening it and closing it before returning. False when it
  // cannot be opened or read; `bytes` then holds nothing useful.
  virtual bool ReadAll(const std::string& path, std::string& bytes) const = 0;
};

// The standard-library implementation: a regular file exists; reading uses std::fopen, which
// takes the path as 8-bit text (the ANSI code page on Windows).
class StdFileSystem : public FileSystem {
 public:
  bool Exists(const std::string& path) const override;
  bool ReadAll(const std::string& path, std::string& bytes) const override;
};

}  // namespace querlo
