// The text form of the settings file (see settings_file.h for the format), apart from any I/O.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace querlo {

struct IniSection {
  std::string application;
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;  // key, value; in file order
};

class IniDocument {
 public:
  // Reads what can be read; a damaged line is left out, never an error.
  static IniDocument Parse(const std::string& text);
  std::string Format() const;

  // Null when absent. A key given twice in a hand-edited file reads as its last value.
  const std::string* Find(const std::string& application, const std::string& section,
                          const std::string& key) const;
  void Set(const std::string& application, const std::string& section, const std::string& key,
           const std::string& value);
  // Every copy of the key; false when there was none. A section left empty is not written.
  bool Remove(const std::string& application, const std::string& section, const std::string& key);
  // The section's keys, each once, in file order.
  std::vector<std::string> Keys(const std::string& application, const std::string& section) const;
  // Every value of the section; false when it held none.
  bool RemoveAll(const std::string& application, const std::string& section);

 private:
  IniSection& SectionFor(const std::string& application, const std::string& name);
  std::vector<IniSection> sections_;
};

}  // namespace querlo
