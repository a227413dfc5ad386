/*
 * Keeps the settings in one text file and holds only its path between calls. Each store operation
 * loads the whole file and parses it into an IniDocument; reads answer from that copy, while
 * changes are made to it, formatted and handed to ReplaceFile, which swaps the file by a rename.
 * With an empty path, reads find nothing and changes do nothing.
 */
#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "settings/settings_ini.h"

namespace querlo {

namespace {

// Missing is kept apart from Failed for Write, which starts a new file after the first but must
// not replace the old one after the second.
enum class Load { Ok, Missing, Failed };

Load LoadFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Load::Missing : Load::Failed;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      // After Failed the text may hold just the first part of the file, so no caller parses it.
      return got == 0 ? Load::Ok : Load::Failed;
    }
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

// "/a/b" gives "/a", "/a" gives "/", and a bare name gives ".".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p, private to the user for what it creates.
bool MakeDirectories(const std::string& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = DirectoryOf(directory);
  // "/" and "." are their own parents, which ends the recursion.
  if (parent != directory && !MakeDirectories(parent)) return false;
  // EEXIST covers a directory that another process made after the stat above.
  return ::mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST;
}

// write may take fewer bytes than asked, so the loop goes on from where the last call stopped.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Replaces the file at `path` by `text` so that at every moment the path names either the old
// file or the complete new one. Nothing changes when any step fails.
void ReplaceFile(const std::string& path, const std::string& text) {
  const std::string directory = DirectoryOf(path);
  if (!MakeDirectories(directory)) return;
  std::string temporary = path + ".XXXXXX";
  // mkstemp puts the real name in place of the X's, so `temporary` is then the name to rename or
  // unlink.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return;
  // Flushed before the rename; otherwise a crash could leave the path naming a file whose data
  // never reached the disk.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // close comes first so that it runs even after a failed write; the rename is reached only when
  // everything before it worked.
  if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return;
  }
  // Makes the rename itself durable; the data is safe either way.
  const int dir_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
}

}  // namespace

std::string FileSettingsStore::Read(const std::string& application, const std::string& section,
                                    const std::string& key, const std::string& fallback) {
  std::string text;
  if (path_.empty() || LoadFile(path_, text) != Load::Ok) return fallback;
  const IniDocument document = IniDocument::Parse(text);
  const std::string* value = document.Find(application, section, key);
  // A stored empty value is returned as it is, not replaced by the fallback.
  return value ? *value : fallback;
}

void FileSettingsStore::Write(const std::string& application, const std::string& section,
                              const std::string& key, const std::string& text) {
  std::string old_text;
  // A file that is there but cannot be read is not overwritten: its other values would be lost.
  if (path_.empty() || LoadFile(path_, old_text) == Load::Failed) return;
  IniDocument document = IniDocument::Parse(old_text);
  document.Set(application, section, key, text);
  ReplaceFile(path_, document.Format());
}

void FileSettingsStore::Remove(const std::string& application, const std::string& section,
                               const std::string& key) {
  std::string old_text;
  if (path_.empty() || LoadFile(path_, old_text) != Load::Ok) return;
  IniDocument document = IniDocument::Parse(old_text);
  if (document.Remove(application, section, key)) ReplaceFile(path_, document.Format());
}

std::vector<std::string> FileSettingsStore::Keys(const std::string& application,
                                                 const std::string& section) {
  std::string text;
  if (path_.empty() || LoadFile(path_, text) != Load::Ok) return {};
  return IniDocument::Parse(text).Keys(application, section);
}

void FileSettingsStore::RemoveAll(const std::string& application, const std::string& section) {
  std::string old_text;
  if (path_.empty() || LoadFile(path_, old_text) != Load::Ok) return;
  IniDocument document = IniDocument::Parse(old_text);
  if (document.RemoveAll(application, section)) ReplaceFile(path_, document.Format());
}

std::string DefaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/querlo/settings.ini";
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset, or the path would begin at the root directory.
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/querlo/settings.ini";
  return std::string();
}

}  // namespace querlo
