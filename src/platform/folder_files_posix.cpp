#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/folder_files.h"

namespace querlo {

namespace {

bool WriteAll(int file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(file, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

void MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    ::mkdir(path.substr(0, slash).c_str(), 0777);
}

class PosixFolderFiles : public FolderFiles {
 public:
  std::int64_t Now() const override { return static_cast<std::int64_t>(std::time(nullptr)); }

  std::optional<std::int64_t> WrittenAt(const std::string& path) const override {
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtime);
  }

  ReadResult Read(const std::string& path, std::uint64_t max_bytes,
                  std::string& bytes) const override {
    return files_.Read(path, max_bytes, bytes);
  }

  bool Replace(const std::string& path, const std::string& bytes) override {
    MakeFolders(path);
    const std::string part = path + ".part";
    const int file = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) return false;
    const bool written = WriteAll(file, bytes);
    if (::close(file) != 0 || !written || ::rename(part.c_str(), path.c_str()) != 0) {
      ::unlink(part.c_str());
      return false;
    }
    return true;
  }

  void Remove(const std::string& path) override { ::unlink(path.c_str()); }

  std::vector<FolderFile> List(const std::string& folder) const override {
    std::vector<FolderFile> files;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return files;
    while (const dirent* entry = ::readdir(dir)) {
      struct stat info = {};
      const std::string name = entry->d_name;
      if (::stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      files.push_back({name, static_cast<std::uint64_t>(info.st_size),
                       static_cast<std::int64_t>(info.st_mtime)});
    }
    ::closedir(dir);
    return files;
  }

 private:
  StdFileSystem files_;
};

}  // namespace

FolderFiles& SystemFolderFiles() {
  static PosixFolderFiles files;
  return files;
}

}  // namespace querlo
