// The per-user settings store: text values addressed by application, section and key.
#pragma once

#include <string>
#include <vector>

namespace querlo {

constexpr const char* kAppName = "Querlo";

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text, or `fallback` when the key is absent.
  virtual std::string Read(const std::string& application, const std::string& section,
                           const std::string& key, const std::string& fallback) = 0;
  // Stores the text, creating section and key as needed. A value that cannot be written is
  // lost without a word.
  virtual void Write(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& text) = 0;
  // Removes the value; an absent one is no error. A value that cannot be removed stays, without
  // a word, as a failed Write loses its text.
  virtual void Remove(const std::string& application, const std::string& section,
                      const std::string& key) = 0;
  // The names of the section's values, each once, in no particular order; none when the
  // section is absent or cannot be read.
  virtual std::vector<std::string> Keys(const std::string& application,
                                        const std::string& section) = 0;
  // Removes every value of the section, whatever its name; as silent as Remove.
  virtual void RemoveAll(const std::string& application, const std::string& section) = 0;
};

}  // namespace querlo
