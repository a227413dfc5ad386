#include "links/link_lines.h"

#include <cstring>

#include "links/byte_scan.h"

namespace querlo::links {

namespace {

constexpr auto npos = std::string_view::npos;

const char* FindByte(const char* from, const char* end, char byte) {
  return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(end - from)));
}

// Moves past the terminator that begins at `cr` (a CR, and the LF right after it if any).
const char* PastTerminator(const char* cr, const char* end) {
  const char* next = cr + 1;
  return next < end && *next == '\n' ? next + 1 : next;
}

}  // namespace

// Each CR ends a line, so passing lines is counting CRs; no line is looked at.
std::size_t LineSplitter::Skip(std::size_t count) {
  if (count == 0 || next_ == end_) return 0;
  std::size_t ends = 0;
  const char* at = PassBytes(next_, end_, '\r', count, ends);
  if (ends > 0 && at != end_ && *at == '\n') ++at;  // the LF of a CR LF
  if (ends == count) {
    next_ = at;
    return count;
  }
  // Fewer line ends than lines asked for: what follows the last, if anything, is one more line.
  next_ = end_;
  return ends + (at != end_ ? 1 : 0);
}

std::size_t Find(std::string_view text, std::string_view needle) {
  return Searcher(needle).FindIn(text, 0);
}

#if defined(__GLIBC__)
constexpr bool kHaveMemmem = true;
#else
constexpr bool kHaveMemmem = false;
#endif

Searcher::Searcher(std::string_view needle) : needle_(needle) {
  if (!kHaveMemmem && needle.size() > kShortNeedle) borders_ = detail::Borders(needle);
}

std::size_t Searcher::FindIn(std::string_view text, std::size_t from) const {
  if (from > text.size() || needle_.size() > text.size() - from) return npos;
  if (needle_.size() > kShortNeedle) {
#if defined(__GLIBC__)
    const void* found =
        ::memmem(text.data() + from, text.size() - from, needle_.data(), needle_.size());
    return found == nullptr
               ? npos
               : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
#else
    return detail::FindByBorders(text, from, needle_, borders_);
#endif
  }
  return FindShort(text, from, needle_);
}

std::vector<std::size_t> detail::Borders(std::string_view needle) {
  std::vector<std::size_t> borders(needle.size(), 0);
  std::size_t border = 0;
  for (std::size_t i = 1; i < needle.size(); ++i) {
    while (border > 0 && needle[i] != needle[border]) border = borders[border - 1];
    if (needle[i] == needle[border]) ++border;
    borders[i] = border;
  }
  return borders;
}

std::size_t detail::FindByBorders(std::string_view text, std::size_t from, std::string_view needle,
                                  const std::vector<std::size_t>& borders) {
  if (needle.empty()) return from <= text.size() ? from : npos;
  std::size_t matched = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    while (matched > 0 && text[i] != needle[matched]) matched = borders[matched - 1];
    if (text[i] == needle[matched]) ++matched;
    if (matched == needle.size()) return i + 1 - needle.size();
  }
  return npos;
}

std::size_t detail::FindMarkerFrom(std::string_view line, std::size_t from, char mark) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  for (const char* at = begin + from; end - at >= 3; ++at) {
    at = FindByte(at, end - 2, mark);
    if (at == nullptr) return npos;
    if (at[1] == mark && at[2] == mark) return static_cast<std::size_t>(at - begin);
  }
  return npos;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

EngineFields SplitEngineLine(std::string_view line) {
  EngineFields fields;
  const std::size_t bars = FindMarker(line, kEngineMark);
  if (bars == npos) return fields;
  fields.name = line.substr(0, bars);
  fields.description = DescriptionOf(line);
  // The template ends at the first "---" after the "|||". Normally that is the line's first
  // "---"; when a "---" stands inside the name, the next one still closes the template, so a
  // name such as "A---B" keeps a usable address.
  const std::string_view rest = line.substr(bars + kEngineMarker.size());
  fields.url_template = rest.substr(0, FindMarker(rest, kDescriptionMark));
  return fields;
}

std::optional<std::string_view> DescriptionOf(std::string_view line) {
  const std::size_t dashes = FindMarker(line, kDescriptionMark);
  if (dashes == npos) return std::nullopt;
  return line.substr(dashes + kDescriptionMarker.size());
}

namespace {

// Whether the bytes from `begin` to `end` are one whole line: it begins at the start of the
// bytes or after a line end, and ends at the end of the bytes or at a CR. The LF of a CR LF
// belongs to the line end before it, so no line begins on it.
bool IsWholeLine(std::string_view bytes, std::size_t begin, std::size_t end) {
  const bool starts = begin == 0 || (bytes[begin - 1] == '\r' && bytes[begin] != '\n') ||
                      (bytes[begin - 1] == '\n' && begin >= 2 && bytes[begin - 2] == '\r');
  return starts && (end == bytes.size() || bytes[end] == '\r');
}

HeaderLine HeaderAt(std::string_view bytes, std::size_t number, std::size_t end) {
  const char* const begin = bytes.data();
  if (end == bytes.size()) return {number, end};
  return {number,
          static_cast<std::size_t>(PastTerminator(begin + end, begin + bytes.size()) - begin)};
}

// For a long text, line by line: only a line at least as long can be it, and comparing costs
// no more than splitting, whatever the lines hold (runs of one letter just short of the text).
std::optional<HeaderLine> FindHeaderLineByLines(std::string_view bytes, std::string_view category) {
  LineSplitter lines(bytes);
  std::string_view line;
  for (std::size_t number = 1; lines.Next(line); ++number) {
    if (line.size() < category.size() || Trim(line) != category) continue;
    return HeaderAt(bytes, number,
                    static_cast<std::size_t>(line.data() + line.size() - bytes.data()));
  }
  return std::nullopt;
}

}  // namespace

std::optional<HeaderLine> FindHeaderLine(std::string_view bytes, std::string_view category) {
  // A category's text is trimmed and not blank, holds no line end and no "|||": a text that
  // is not so is no line's (an engine line is never a category's, whatever it holds).
  if (category.empty() || Trim(category).size() != category.size() || category.find('\r') != npos ||
      Contains(category, kEngineMarker))
    return std::nullopt;
  if (category.size() > Searcher::kShortNeedle) return FindHeaderLineByLines(bytes, category);
  // A short text: one search over the whole bytes instead of a comparison for each line; each
  // place it is found is taken when only blanks stand between it and the line's ends. As the
  // text begins and ends with no blank, a run of blanks is looked at from two places at most:
  // the search stays linear.
  const Searcher searcher(category);
  for (std::size_t at = 0;; ++at) {
    at = searcher.FindIn(bytes, at);
    if (at == npos) return std::nullopt;
    std::size_t begin = at;
    while (begin > 0 && bytes[begin - 1] == ' ') --begin;
    std::size_t end = at + category.size();
    while (end < bytes.size() && bytes[end] == ' ') ++end;
    if (!IsWholeLine(bytes, begin, end)) continue;
    return HeaderAt(bytes, 1 + CountByte(bytes.data(), bytes.data() + begin, '\r'), end);
  }
}

}  // namespace querlo::links
