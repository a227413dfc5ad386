#include <sys/stat.h>
#include <cstdio>
#include <memory>

#include "platform/file_system.h"

namespace querlo {

bool StdFileSystem::Exists(const std::string& path) const {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool StdFileSystem::ReadAll(const std::string& path, std::string& bytes) const {
  bytes.clear();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return false;
  // Read straight into the result, sized from the file's length, so the bytes are copied once;
  // a file that grows meanwhile is still read to its end.
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    const long size = std::ftell(file.get());
    if (size > 0) bytes.resize(static_cast<std::size_t>(size));
    std::rewind(file.get());
  }
  bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file.get()));
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;)
    bytes.append(chunk, got);
  return std::ferror(file.get()) == 0;
}

}  // namespace querlo
