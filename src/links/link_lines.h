// The link file's reading rules as plain functions over bytes: splitting into lines, trimming,
// the kinds of line, the fields of an engine line and the search for a category's header line.
//
// Everything works on views into the bytes of one reading; nothing is copied until a text
// leaves for the list, the label or the caller. Line numbers are counted in std::size_t, so a
// file beyond 32,767 lines is read correctly; narrowing is the caller's decision.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace querlo::links {

constexpr std::string_view kEngineMarker = "|||";
constexpr std::string_view kDescriptionMarker = "---";

// Splits bytes into lines. A line ends at CR LF or at a lone CR; the terminator is not part of
// the line. A bare LF is an ordinary character, and a terminator at the very end of the bytes
// starts no further line, so empty bytes hold no line at all.
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view bytes) : next_(bytes.data()), end_(next_ + bytes.size()) {}

  // The next line, or false at the end of the bytes.
  bool Next(std::string_view& line);
  // Passes over up to `count` lines; returns how many there were.
  std::size_t Skip(std::size_t count);

 private:
  const char* next_;
  const char* end_;
};

// Leftmost occurrence of `needle` in `text`, or npos. Byte for byte, case-sensitive.
std::size_t Find(std::string_view text, std::string_view needle);
inline bool Contains(std::string_view text, std::string_view needle) {
  return Find(text, needle) != std::string_view::npos;
}

// Removes spaces (code 32 only) at both ends; tabs and everything else stay.
std::string_view Trim(std::string_view text);
inline bool IsBlank(std::string_view line) {
  return Trim(line).empty();
}

inline bool IsEngineLine(std::string_view line) {
  return Contains(line, kEngineMarker);
}

// The fields of an engine line, untrimmed. Only meaningful when the line holds "|||".
struct EngineFields {
  std::string_view name;
  std::string_view url_template;
  std::optional<std::string_view> description;  // none without "---"
};
EngineFields SplitEngineLine(std::string_view line);

// The description of a line: the text after its first "---", or none.
std::optional<std::string_view> DescriptionOf(std::string_view line);

// The header line of a category: the first line that holds `category` anywhere. Line numbers
// count from 1; `next_line` is the offset where the line after it begins.
struct HeaderLine {
  std::size_t number;
  std::size_t next_line;
};
std::optional<HeaderLine> FindHeaderLine(std::string_view bytes, std::string_view category);

}  // namespace querlo::links
