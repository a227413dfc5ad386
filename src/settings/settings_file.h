// The settings store where there is no registry: one small text file per user.
//
// Format (8-bit text, lines ending in LF; a CR before the LF is ignored when read):
//
//   [Querlo/System]
//   Links=/home/ann/links/Main.txt
//   window=horizontal
//
//   [Querlo/Horizontal]
//   top=10560
//
// A header names the application and the section, separated by "/". Each value line is the key,
// "=", and the value exactly as stored: no blanks are trimmed anywhere. A backslash escapes:
// "\\" a backslash, "\n" a line feed, "\r" a carriage return, "\0" a NUL. In application,
// section and key names these are escaped as well: "\/", "\=", "\[", "\]", "\;", "\#", so a
// name may hold any character while a value stays readable (a value may hold "=" as it is).
// Empty lines and lines starting with ";" or "#" are ignored.
//
// A file that cannot be read, or a line that is not one of the above (a bad escape, a header
// without its "]", a value line before any header), reads as absent keys. Writing replaces the
// whole file through a temporary file in the same directory that is flushed to disk and then
// renamed over the old one, so a crash at any moment leaves either the old or the new file.
#pragma once

#include <string>

#include "settings/settings_store.h"

namespace querlo {

class FileSettingsStore : public SettingsStore {
 public:
  explicit FileSettingsStore(std::string path) : path_(std::move(path)) {}

  std::string Read(const std::string& application, const std::string& section,
                   const std::string& key, const std::string& fallback) override;
  // A value that cannot be written (no directory, no space, a file that exists but cannot be
  // read back first) is dropped; the file on disk is then left exactly as it was.
  void Write(const std::string& application, const std::string& section, const std::string& key,
             const std::string& text) override;
  // Rewrites the file only when it held the value; a file that cannot be read is left alone.
  void Remove(const std::string& application, const std::string& section,
              const std::string& key) override;
  std::vector<std::string> Keys(const std::string& application,
                                const std::string& section) override;
  // One rewrite for the whole section, only when it held a value.
  void RemoveAll(const std::string& application, const std::string& section) override;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// $XDG_CONFIG_HOME/querlo/settings.ini, or ~/.config/querlo/settings.ini when XDG_CONFIG_HOME
// is unset or not an absolute path; empty when there is no home directory either.
std::string DefaultSettingsPath();

}  // namespace querlo
