#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/careful_save.h"

namespace querlo {

namespace {

SaveResult FromErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return {SaveFailure::DiskFull, std::strerror(error)};
    case ENOENT:
    case ENOTDIR:
      return {SaveFailure::FolderGone, std::strerror(error)};
    case EACCES:
    case EPERM:
    case EROFS:
      return {SaveFailure::ReadOnly, std::strerror(error)};
    case ETXTBSY:
      return {SaveFailure::InUse, std::strerror(error)};
    default:
      return {SaveFailure::Failed, std::strerror(error)};
  }
}

// Closes the descriptor on every way out; Close says whether the last writes reached the file.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// The new version, flushed, under the temporary name; 0 or the errno that stopped it.
int WriteTemporary(const std::string& temporary, std::string_view bytes, mode_t mode) {
  ::unlink(temporary.c_str());
  Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (file.get() < 0) return errno;
  // Set after the open, so the process's umask cannot take bits away.
  if (::fchmod(file.get(), mode) != 0 || !WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return error;
  }
  if (!file.Close()) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return error;
  }
  return 0;
}

// The version before as the backup: a second name for it, which the rename below leaves as its
// only one. Where the file system has no hard links, a copy.
bool KeepBackup(const std::string& path, const std::string& backup) {
  ::unlink(backup.c_str());
  if (::link(path.c_str(), backup.c_str()) == 0) return true;
  Descriptor from(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (from.get() < 0) return false;
  Descriptor to(::open(backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (to.get() < 0) return false;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(from.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    if (!WriteAll(to.get(), std::string_view(buffer, static_cast<std::size_t>(got)))) return false;
  }
  return ::fsync(to.get()) == 0 && to.Close();
}

// The rename is on disk only once the folder's entry is.
void FlushFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

SaveResult PosixFileSaver::Save(const std::string& given, std::string_view bytes) const {
  // A link is saved through: the file it names is replaced, and the link stays a link.
  std::string path = given;
  if (char* real = ::realpath(given.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (!existed && errno != ENOENT) return FromErrno(errno);
  if (existed && !S_ISREG(old.st_mode)) return {SaveFailure::Failed, "not an ordinary file"};
  if (existed && (old.st_mode & 0222) == 0) return {SaveFailure::ReadOnly, ""};
  const mode_t mode = existed ? (old.st_mode & 07777) : 0644;

  const std::string temporary = TemporaryPathOf(path);
  if (const int error = WriteTemporary(temporary, bytes, mode)) return FromErrno(error);
  if (existed && !KeepBackup(path, BackupPathOf(path))) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return FromErrno(error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return FromErrno(error);
  }
  FlushFolderOf(path);
  return {};
}

}  // namespace querlo
