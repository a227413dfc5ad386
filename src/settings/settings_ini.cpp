/*
 * Turns the settings text into a list of sections, each with its key and value pairs in file
 * order, and back into text. Parse splits the text into lines first and undoes the escapes
 * afterwards; this works because Escape leaves no raw line feed or carriage return in the names
 * and values that Format writes. SectionFor gives Parse and Set one entry for each application and
 * section pair, so a header repeated in the file adds to the entry made first.
 */
#include "settings/settings_ini.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace querlo {

namespace {

// Characters escaped in every text, and those escaped in names only.
std::string Escape(const std::string& text, bool is_name) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      // A raw carriage return at the end of a value would be dropped by SplitLines.
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      case '/':
      case '=':
      case '[':
      case ']':
      case ';':
      case '#':
        // Unescaped, these could end a name early or make its line read as a header or a comment.
        // A key "a=b" is written "a\=b"; in a value "=" stays as it is.
        if (is_name) out += '\\';
        out += c;
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Undoes Escape, but treats names and values alike: "\=" is accepted in both. A backslash at the
// end, or before a character not listed here, makes the whole text invalid.
std::optional<std::string> Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case '0':
        out += '\0';
        break;
      case '\\':
      case '/':
      case '=':
      case '[':
      case ']':
      case ';':
      case '#':
        out += text[i];
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// The position of the first `wanted` that is not escaped, or npos.
std::size_t FindUnescaped(const std::string& text, char wanted, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\') {
      // Steps over the escaped character too, so in "a\=b=c" the "=" found is the one at index 4.
      ++i;
    } else if (text[i] == wanted) {
      return i;
    }
  }
  return std::string::npos;
}

// "[application/section]" -> the two names; nothing when the header is damaged.
std::optional<std::pair<std::string, std::string>> ParseHeader(const std::string& line) {
  const std::size_t close = FindUnescaped(line, ']', 1);
  // The first unescaped "]" must be the last character, so "[a/b] x" is damaged. The line is never
  // empty here, as Parse calls this only after seeing "[".
  if (close != line.size() - 1) return std::nullopt;
  const std::string inner = line.substr(1, close - 1);
  // Only the first unescaped slash divides: "[a/b/c]" gives "a" and "b/c".
  const std::size_t slash = FindUnescaped(inner, '/');
  if (slash == std::string::npos) return std::nullopt;
  std::optional<std::string> application = Unescape(inner.substr(0, slash));
  std::optional<std::string> name = Unescape(inner.substr(slash + 1));
  if (!application || !name) return std::nullopt;
  return std::make_pair(*application, *name);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

IniDocument IniDocument::Parse(const std::string& text) {
  IniDocument document;
  // Points into sections_, whose elements may move when a section is added. That happens here only
  // at a header, where the pointer is set anew.
  IniSection* current = nullptr;
  for (const std::string& line : SplitLines(text)) {
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const auto header = ParseHeader(line);
      // Values under a damaged header are not filed under the section before it.
      current = header ? &document.SectionFor(header->first, header->second) : nullptr;
      continue;
    }
    // The first unescaped "=" divides, so "a=b=c" gives the key "a" and the value "b=c".
    const std::size_t equals = FindUnescaped(line, '=');
    if (current == nullptr || equals == std::string::npos) continue;
    std::optional<std::string> key = Unescape(line.substr(0, equals));
    std::optional<std::string> value = Unescape(line.substr(equals + 1));
    if (!key || !value) continue;
    current->values.emplace_back(std::move(*key), std::move(*value));
  }
  return document;
}

std::string IniDocument::Format() const {
  std::string text;
  for (const IniSection& section : sections_) {
    // Sections emptied by Remove or RemoveAll stay in the list and are left out here.
    if (section.values.empty()) continue;
    if (!text.empty()) text += '\n';
    text += '[' + Escape(section.application, true) + '/' + Escape(section.name, true) + "]\n";
    for (const auto& [key, value] : section.values)
      text += Escape(key, true) + '=' + Escape(value, false) + '\n';
  }
  return text;
}

const std::string* IniDocument::Find(const std::string& application, const std::string& section,
                                     const std::string& key) const {
  // Points into the document, so the result holds only until the document is changed. The loops
  // run on after a match to let the last copy win.
  const std::string* found = nullptr;
  for (const IniSection& s : sections_) {
    if (s.application != application || s.name != section) continue;
    for (const auto& entry : s.values)
      if (entry.first == key) found = &entry.second;
  }
  return found;
}

// The first copy keeps its place and takes the new value, and later ones go: "a=1, b=2, a=3" with
// "a" set to 4 becomes "a=4, b=2".
void IniDocument::Set(const std::string& application, const std::string& section,
                      const std::string& key, const std::string& value) {
  IniSection& s = SectionFor(application, section);
  bool replaced = false;
  for (auto it = s.values.begin(); it != s.values.end();) {
    if (it->first != key) {
      ++it;
    } else if (!replaced) {
      it->second = value;
      replaced = true;
      ++it;
    } else {
      it = s.values.erase(it);  // a hand-made duplicate: keep one
    }
  }
  if (!replaced) s.values.emplace_back(key, value);
}

bool IniDocument::Remove(const std::string& application, const std::string& section,
                         const std::string& key) {
  bool removed = false;
  for (IniSection& s : sections_) {
    if (s.application != application || s.name != section) continue;
    for (auto it = s.values.begin(); it != s.values.end();) {
      if (it->first == key) {
        it = s.values.erase(it);
        removed = true;
      } else {
        ++it;
      }
    }
  }
  return removed;
}

std::vector<std::string> IniDocument::Keys(const std::string& application,
                                           const std::string& section) const {
  std::vector<std::string> keys;
  for (const IniSection& s : sections_) {
    if (s.application != application || s.name != section) continue;
    for (const auto& entry : s.values)
      if (std::find(keys.begin(), keys.end(), entry.first) == keys.end())
        keys.push_back(entry.first);
  }
  return keys;
}

bool IniDocument::RemoveAll(const std::string& application, const std::string& section) {
  bool removed = false;
  for (IniSection& s : sections_) {
    if (s.application != application || s.name != section) continue;
    // Noted before the clear, since the caller rewrites the file only when something was removed.
    removed = removed || !s.values.empty();
    s.values.clear();
  }
  return removed;
}

IniSection& IniDocument::SectionFor(const std::string& application, const std::string& name) {
  for (IniSection& s : sections_)
    if (s.application == application && s.name == name) return s;
  // Growing the list may move its elements, so references given out earlier must not be used after
  // this.
  sections_.push_back(IniSection{application, name, {}});
  return sections_.back();
}

}  // namespace querlo
