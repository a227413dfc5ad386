/*
 * Stores whole files through POSIX calls. A replacement makes the folders, fills a temporary file
 * beside the target, flushes it, renames it into place and then flushes the folder. A failure up
 * to the rename leaves the old file as it was and unlinks the temporary one. Reading is handed to
 * the StdFileSystem member, while times and listings come from stat.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/folder_files.h"

namespace querlo {

namespace {

// write may take less than it is offered: if 4 of 10 bytes go, the next call offers 6 from offset
// 4. Empty content succeeds without a call.
bool WriteAll(int file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(file, bytes.data() + done, bytes.size() - done);
    // A signal that came before any byte was taken is no failure; the same piece is offered again.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".". "/" and "." are their own folders, which ends
// the recursion in MakeFolders.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p, private to the user for what it creates.
bool MakeFolders(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = FolderOf(folder);
  if (parent != folder && !MakeFolders(parent)) return false;
  // EEXIST counts as success, since another process may have made the folder after the stat above.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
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

  // At every moment the path names either the old file or the complete new one, also after a
  // crash: the bytes and then the rename are flushed.
  bool Replace(const std::string& path, const std::string& bytes) override {
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder)) return false;
    // mkstemp overwrites the X's in place with a unique ending, so writers do not share a
    // temporary file. It lies in the target's folder because rename cannot cross file systems.
    std::string part = path + ".XXXXXX";
    const int file = ::mkstemp(part.data());
    if (file < 0) return false;
    const bool written = WriteAll(file, bytes) && ::fsync(file) == 0;
    // close stands first so that it runs even after a failed write; it can itself report a write
    // error.
    if (::close(file) != 0 || !written || std::rename(part.c_str(), path.c_str()) != 0) {
      ::unlink(part.c_str());
      return false;
    }
    const int folder_file = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_file >= 0) {
      ::fsync(folder_file);
      ::close(folder_file);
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
      // "." and ".." fall out here as folders, and so does a file deleted since readdir named it.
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
