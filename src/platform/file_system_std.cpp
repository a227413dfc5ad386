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
  char chunk[65536];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  return std::ferror(file.get()) == 0;
}

}  // namespace querlo
