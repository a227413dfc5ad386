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

// For a long text, line by line: a line shorter than the text cannot hold it, a line as long
// can only equal it, and only a longer line needs a search. So runs of one letter just short
// of the text cost no more than splitting, and the searcher (with its table, where it needs
// one) is built only for a line that needs it.
std::optional<HeaderLine> FindHeaderLineByLines(std::string_view bytes, std::string_view category) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  std::optional<Searcher> searcher;
  LineSplitter lines(bytes);
  std::string_view line;
  for (std::size_t number = 1; lines.Next(line); ++number) {
    if (line.size() < category.size()) continue;
    if (line.size() == category.size()) {
      if (line != category) continue;
    } else {
      if (!searcher) searcher.emplace(category);
      if (searcher->FindIn(line, 0) == npos) continue;
    }
    const char* const past = line.data() + line.size();
    return HeaderLine{
        number, static_cast<std::size_t>((past < end ? PastTerminator(past, end) : end) - begin)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<HeaderLine> FindHeaderLine(std::string_view bytes, std::string_view category) {
  // No line holds a CR, and empty bytes hold no line for even the empty text to be found in.
  if (bytes.empty() || category.find('\r') != npos) return std::nullopt;
  if (category.size() > Searcher::kShortNeedle) return FindHeaderLineByLines(bytes, category);
  // A short text: one search over the whole bytes instead of one per line. A match cannot
  // cross a line end, since the text holds no CR, except by starting on the LF of a CR LF:
  // skip such matches. Matches skipped so lie at least the text's length apart (the next CR LF
  // is past the text's end), so the searches scan the bytes about once in all.
  const Searcher searcher(category);
  std::size_t at = 0;
  for (;;) {
    at = searcher.FindIn(bytes, at);
    if (at == npos) return std::nullopt;
    if (at == 0 || bytes[at] != '\n' || bytes[at - 1] != '\r') break;
    ++at;
  }
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  HeaderLine header{1 + CountByte(begin, begin + at, '\r'), bytes.size()};
  const char* cr = FindByte(begin + at + category.size(), end, '\r');
  if (cr != nullptr) header.next_line = static_cast<std::size_t>(PastTerminator(cr, end) - begin);
  return header;
}

}  // namespace querlo::links
