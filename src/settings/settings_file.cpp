/*
 * Keeps settings in one INI text file through POSIX calls. Each operation loads the whole file
 * again and parses it into an IniDocument, so no parsed copy outlives a call. Lookups answer from
 * that document; changes edit it, then pass its full formatted text to Replace. An empty path_
 * makes lookups give their fallback or an empty list, and changes do nothing.
 */
#include "settings/settings_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include "platform/folder_files.h"
#include "settings/settings_ini.h"

namespace querlo {

namespace {

// Missing is kept apart from Failed for Write, which may start a new file; the other callers treat
// both alike.
enum class Load { Ok, Missing, Failed };

Load LoadFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Only ENOENT counts as missing; a file that permissions block (EACCES) is Failed.
  if (fd < 0) return errno == ENOENT ? Load::Missing : Load::Failed;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before any data came, so it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      // Zero is the end of the file. After Failed, text may hold only the first part.
      return got == 0 ? Load::Ok : Load::Failed;
    }
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::string FileSettingsStore::Read(const std::string& application, const std::string& section,
                                    const std::string& key, const std::string& fallback) {
  std::string text;
  if (path_.empty() || LoadFile(path_, text) != Load::Ok) return fallback;
  const IniDocument document = IniDocument::Parse(text);
  const std::string* value = document.Find(application, section, key);
  // Only a null pointer brings the fallback; an empty text that was found is returned as it is.
  return value ? *value : fallback;
}

void FileSettingsStore::Write(const std::string& application, const std::string& section,
                              const std::string& key, const std::string& text) {
  std::string old_text;
  // A file that is there but cannot be read is not overwritten: its other values would be lost.
  if (path_.empty() || LoadFile(path_, old_text) == Load::Failed) return;
  // For a missing file old_text is empty, so the document starts from nothing.
  IniDocument document = IniDocument::Parse(old_text);
  document.Set(application, section, key, text);
  SystemFolderFiles().Replace(path_, document.Format());
}

void FileSettingsStore::Remove(const std::string& application, const std::string& section,
                               const std::string& key) {
  std::string old_text;
  if (path_.empty() || LoadFile(path_, old_text) != Load::Ok) return;
  IniDocument document = IniDocument::Parse(old_text);
  // The file is rewritten only when Remove returns true.
  if (document.Remove(application, section, key))
    SystemFolderFiles().Replace(path_, document.Format());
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
  if (document.RemoveAll(application, section))
    SystemFolderFiles().Replace(path_, document.Format());
}

std::string DefaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is passed over: "/cfg" gives "/cfg/querlo/settings.ini", but "cfg" moves on
  // to HOME.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/querlo/settings.ini";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/querlo/settings.ini";
  return std::string();
}

}  // namespace querlo
