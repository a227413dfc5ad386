// The link file's reading rules as plain functions over bytes: splitting into lines, trimming,
// the kinds of line, the fields of an engine line and the search for a category's line.
//
// Everything works on views into the bytes of one reading; nothing is copied until a text
// leaves for the list, the label or the caller. Line numbers are counted in std::size_t, so a
// file beyond 32,767 lines is read correctly; narrowing is the caller's decision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace querlo::links {

// The markers of an engine line: three of one character.
constexpr std::string_view kEngineMarker = "|||";
constexpr std::string_view kDescriptionMarker = "---";
constexpr char kEngineMark = '|';
constexpr char kDescriptionMark = '-';

// Splits bytes into lines. A line ends at CR LF or at a lone CR; the terminator is not part of
// the line. A bare LF is an ordinary character, and a terminator at the very end of the bytes
// starts no further line, so empty bytes hold no line at all.
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view bytes) : next_(bytes.data()), end_(next_ + bytes.size()) {}

  // The next line, or false at the end of the bytes. Inline: it runs once for every line.
  bool Next(std::string_view& line) {
    if (next_ == end_) return false;
    const auto* cr =
        static_cast<const char*>(std::memchr(next_, '\r', static_cast<std::size_t>(end_ - next_)));
    if (cr == nullptr) {
      line = std::string_view(next_, static_cast<std::size_t>(end_ - next_));
      next_ = end_;
      return true;
    }
    line = std::string_view(next_, static_cast<std::size_t>(cr - next_));
    next_ = cr + 1;
    if (next_ != end_ && *next_ == '\n') ++next_;
    return true;
  }
  // Passes over up to `count` lines; returns how many there were.
  std::size_t Skip(std::size_t count);

 private:
  const char* next_;
  const char* end_;
};

namespace detail {

inline bool LittleEndian() {
  const std::uint16_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// Byte i of the text is byte i of the word (bits 8i to 8i+7), whatever the machine's byte
// order. The test folds to a constant, leaving a single load on the usual machines.
inline std::uint64_t Load8(const char* at) {
  std::uint64_t word = 0;
  if (LittleEndian()) {
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  for (int i = 0; i < 8; ++i)
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
  return word;
}

// The top bit of each byte of `word` that equals `byte`, exactly, and no other bit.
inline std::uint64_t ByteMask(std::uint64_t word, unsigned char byte) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  const std::uint64_t x = word ^ (0x0101010101010101u * byte);
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The index of the first byte marked in a non-zero ByteMask.
inline std::size_t FirstMarked(std::uint64_t mask) {
  const std::uint64_t lowest = (mask & (0 - mask)) >> 7;  // 1 << (8 * index)
  return static_cast<std::size_t>((lowest * 0x0001020304050607u) >> 56);
}

// FindMarker's search of the rest of the line, from `from` on, through memchr.
std::size_t FindMarkerFrom(std::string_view line, std::size_t from, char mark);

}  // namespace detail

// Searches for one text, byte for byte and case-sensitive, in time linear in the text searched,
// whatever the two hold (a long run of one letter sought among long runs of it is the trap).
// The C library's memmem does that where there is one. Elsewhere (Windows) a border table
// does it; the library's Boyer-Moore searcher will not, as it builds its table in time
// quadratic in such a needle.
class Searcher {
 public:
  explicit Searcher(std::string_view needle);
  // Leftmost occurrence at or after `from`, or npos.
  std::size_t FindIn(std::string_view text, std::size_t from) const;

  // Up to this length, each place where the needle's first and last bytes fit is compared in
  // full (FindShort): at most this many bytes each, which is linear enough and needs no table.
  static constexpr std::size_t kShortNeedle = 32;

 private:
  std::string_view needle_;
  std::vector<std::size_t> borders_;  // only for long needles without memmem
};

namespace detail {
// For each prefix of `needle`, the length of its longest proper border (a prefix that is
// also a suffix of it): the table of the border-table search.
std::vector<std::size_t> Borders(std::string_view needle);
// The border-table search: leftmost occurrence at or after `from`, or npos. Each byte of the
// text is looked at a bounded number of times, amortised.
std::size_t FindByBorders(std::string_view text, std::size_t from, std::string_view needle,
                          const std::vector<std::size_t>& borders);
}  // namespace detail

// Leftmost occurrence of `needle` in `text`, or npos.
std::size_t Find(std::string_view text, std::string_view needle);
inline bool Contains(std::string_view text, std::string_view needle) {
  return Find(text, needle) != std::string_view::npos;
}
// Leftmost occurrence of three `mark` characters in a row ("|||", "---"), or npos: the same
// as Find, tuned for markers near the start of a line.
//
// A marker stands within the first few dozen bytes of an engine line, and a library call for
// it on every line would cost as much again as splitting the line. So the head of the line is
// looked at inline through 8-byte windows, 6 bytes apart, that every 3-byte run fits in whole;
// a run shows as three marked bytes in a row, and the first window to hold one holds the
// leftmost. Only the rest of a long line goes through memchr.
inline std::size_t FindMarker(std::string_view line, char mark) {
  const std::size_t head = line.size() < 32 ? line.size() : 32;
  std::size_t at = 0;
  for (; at + 8 <= head; at += 6) {
    const std::uint64_t marked =
        detail::ByteMask(detail::Load8(line.data() + at), static_cast<unsigned char>(mark));
    const std::uint64_t runs = marked & (marked >> 8) & (marked >> 16);
    if (runs != 0) return at + detail::FirstMarked(runs);
  }
  return detail::FindMarkerFrom(line, at, mark);
}

// Removes spaces (code 32 only) at both ends; tabs and everything else stay.
std::string_view Trim(std::string_view text);
inline bool IsBlank(std::string_view line) {
  return Trim(line).empty();
}

inline bool IsEngineLine(std::string_view line) {
  return FindMarker(line, kEngineMark) != std::string_view::npos;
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

// A category's line: the first line that is no engine line and whose text, trimmed, is
// `category`. Its engines are the block below it; GO's lookup and the descriptions count from
// it. Found by the whole text, not by a part of it, so a category "News" below an engine
// "Google News" still opens its own engines. Line numbers count from 1; `next_line` is the
// offset where the line after it begins.
struct HeaderLine {
  std::size_t number;
  std::size_t next_line;
};
std::optional<HeaderLine> FindHeaderLine(std::string_view bytes, std::string_view category);

}  // namespace querlo::links
