#include "links/link_check.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_set>

#include "links/byte_scan.h"
#include "links/header_lines.h"
#include "links/keywords.h"
#include "links/link_lines.h"

namespace querlo::links {

namespace {

constexpr std::size_t kLongestLine = 32767;

// The characters of decoded text: every byte but UTF-8's continuation bytes (10xxxxxx) starts
// one, so a line of accented letters is not taken for one twice as long.
std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

enum class Kind : std::uint8_t { Blank, Category, Engine };

// The lines of the file, 8 bytes each: where each ends (at its CR, or the end of the bytes),
// with its kind in the low bits; its text begins past the line end before it. A view and an
// offset for each line took 32 bytes, more than the file itself where lines are short.
class LineTable {
 public:
  explicit LineTable(std::string_view bytes);
  std::size_t Count() const { return ends_.size(); }
  // Numbers from 1; Is is false past either end.
  Kind KindOf(std::size_t number) const { return static_cast<Kind>(ends_[number - 1] & 3); }
  bool Is(std::size_t number, Kind kind) const {
    return number >= 1 && number <= Count() && KindOf(number) == kind;
  }
  std::size_t End(std::size_t number) const {
    return static_cast<std::size_t>(ends_[number - 1] >> 2);
  }
  std::string_view Text(std::size_t number) const;

 private:
  std::string_view bytes_;
  std::vector<std::uint64_t> ends_;
};

LineTable::LineTable(std::string_view bytes) : bytes_(bytes) {
  ends_.reserve(CountByte(bytes.data(), bytes.data() + bytes.size(), '\r') + 1);
  LineSplitter splitter(bytes);
  std::string_view text;
  while (splitter.Next(text)) {
    const Kind kind = IsEngineLine(text) ? Kind::Engine
                      : IsBlank(text)    ? Kind::Blank
                                         : Kind::Category;
    const auto end = static_cast<std::uint64_t>(text.data() - bytes.data()) + text.size();
    ends_.push_back(end << 2 | static_cast<std::uint64_t>(kind));
  }
}

std::string_view LineTable::Text(std::size_t number) const {
  std::size_t begin = 0;
  if (number > 1) {
    begin = End(number - 1) + 1;  // past the CR
    if (begin < bytes_.size() && bytes_[begin] == '\n') ++begin;
  }
  return bytes_.substr(begin, End(number) - begin);
}

// Category lines by their text, trimmed: line numbers only, hashed and compared through the
// text they stand for (a map of views took 48 bytes for each category).
struct TrimmedText {
  const LineTable* lines;
  std::string_view operator()(std::size_t number) const noexcept {
    return Trim(lines->Text(number));
  }
};
struct HashOfText {
  TrimmedText text;
  std::size_t operator()(std::size_t number) const noexcept {
    return std::hash<std::string_view>()(text(number));
  }
};
struct SameText {
  TrimmedText text;
  bool operator()(std::size_t a, std::size_t b) const noexcept { return text(a) == text(b); }
};
using FirstCategories = std::unordered_set<std::size_t, HashOfText, SameText>;

class Checker {
 public:
  explicit Checker(std::string_view bytes)
      : bytes_(bytes),
        lines_(bytes),
        first_category_(0, HashOfText{{&lines_}}, SameText{{&lines_}}) {}
  std::vector<Finding> Run();

 private:
  void Add(std::size_t line, const char* kind, std::string message) {
    findings_.push_back({line, kind, std::move(message)});
  }
  void FindHeaders();
  void CheckFile();
  void CheckCategory(std::size_t number);
  void CheckEngine(std::size_t number, bool listed);
  void CheckTemplate(std::size_t number, std::string_view url_template);
  void CheckDescriptions(std::size_t number);
  void CheckKeywords();

  std::string_view bytes_;
  LineTable lines_;
  // The first line of each category's text, in the order of the categories.
  std::vector<std::size_t> headers_;
  std::size_t next_header_ = 0;
  FirstCategories first_category_;
  std::vector<Finding> findings_;
};

std::vector<Finding> Checker::Run() {
  FindHeaders();
  CheckFile();
  bool listed = false;  // the engine line before is listed under a category
  for (std::size_t number = 1; number <= lines_.Count(); ++number) {
    const Kind kind = lines_.KindOf(number);
    if (kind == Kind::Category) CheckCategory(number);
    if (kind == Kind::Engine) {
      listed =
          lines_.Is(number - 1, Kind::Category) || (lines_.Is(number - 1, Kind::Engine) && listed);
      CheckEngine(number, listed);
    }
    const std::string_view text = lines_.Text(number);
    if (text.size() > kLongestLine && Characters(text) > kLongestLine)
      Add(number, "too-long",
          "The line is longer than 32,767 characters; Querlo reads it, but other readers of "
          "link files may cut it, so shorten it.");
  }
  CheckKeywords();
  std::stable_sort(findings_.begin(), findings_.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return std::move(findings_);
}

// All at once: a search from the start of the file for each category would take time that
// grows with the square of the number of categories.
void Checker::FindHeaders() {
  std::size_t categories = 0;
  for (std::size_t number = 1; number <= lines_.Count(); ++number)
    categories += lines_.KindOf(number) == Kind::Category ? 1 : 0;
  std::vector<std::string_view> texts;
  texts.reserve(categories);
  for (std::size_t number = 1; number <= lines_.Count(); ++number)
    if (lines_.KindOf(number) == Kind::Category) texts.push_back(Trim(lines_.Text(number)));
  headers_ = FirstLinesHolding(bytes_, texts);
  first_category_.reserve(headers_.size());
}

void Checker::CheckFile() {
  bool engines = false;
  for (std::size_t number = 1; number <= lines_.Count() && !engines; ++number)
    engines = lines_.KindOf(number) == Kind::Engine;
  if (!engines)
    Add(0, "not-link-file",
        "No line holds |||, so Querlo refuses the file as no link file; add engine lines of "
        "the form NAME|||TEMPLATE.");
  std::size_t bare_lf = bytes_.find('\n');
  while (bare_lf != std::string_view::npos && bare_lf > 0 && bytes_[bare_lf - 1] == '\r')
    bare_lf = bytes_.find('\n', bare_lf + 1);
  if (bare_lf == std::string_view::npos) return;
  if (bytes_.find('\r') == std::string_view::npos) {
    Add(0, "lf-line-ends",
        "Lines end in a bare LF, so Querlo reads the whole file as one line; save it with "
        "Windows line ends (CR LF).");
    return;
  }
  std::size_t line = 1;
  while (lines_.End(line) <= bare_lf) ++line;
  Add(line, "mixed-line-ends",
      "The line holds a bare LF, which Querlo does not take for a line end, so it runs on into "
      "the next; save the file with CR LF line ends throughout.");
}

void Checker::CheckCategory(std::size_t number) {
  const auto first = first_category_.insert(number);
  const std::size_t header = headers_[next_header_++];
  if (!first.second) {
    const std::string earlier = std::to_string(*first.first);
    Add(number, "duplicate-category",
        "Line " + earlier + " is the same category, so this one opens the engines of line " +
            earlier + "; rename it or merge the two.");
  } else if (header < number) {
    const std::string earlier = std::to_string(header);
    Add(number, "shadowed-category",
        "Line " + earlier + " already holds this text, so this category opens the engines " +
            "below line " + earlier + "; choose a text that no earlier line holds.");
  }
  if (!lines_.Is(number + 1, Kind::Engine))
    Add(number, "empty-category",
        "No engine line follows this category, so it opens an empty list; put its engines "
        "right below it or remove the line.");
  else
    CheckDescriptions(number);
}

// Descriptions are read from the line below the category while lines hold "---": the first
// engine without one silences every engine after it.
void Checker::CheckDescriptions(std::size_t number) {
  std::size_t cut = 0;
  while (lines_.Is(++number, Kind::Engine)) {
    const bool described = DescriptionOf(lines_.Text(number)).has_value();
    if (cut == 0 && !described) cut = number;
    if (cut != 0 && described) {
      Add(cut, "description-cut",
          "The engine has no ---DESCRIPTION, which ends the reading of descriptions, so the "
          "engines below it show none; give it a description.");
      return;
    }
  }
}

void Checker::CheckEngine(std::size_t number, bool listed) {
  const std::string_view text = lines_.Text(number);
  if (!listed)
    Add(number, "orphan-engine",
        "No category lists this engine, as it stands after a blank line or before any "
        "category; remove the blank line or put a category above it.");
  const std::size_t dashes = FindMarker(text, kDescriptionMark);
  if (dashes != std::string_view::npos && dashes < FindMarker(text, kEngineMark))
    Add(number, "dashes-before-bars",
        "--- stands before |||, so the name holds --- and the description starts inside it; "
        "move the description after the template.");
  CheckTemplate(number, SplitEngineLine(text).url_template);
}

bool StartsWithScheme(std::string_view text) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  if (text.empty() || !letter(text[0])) return false;
  std::size_t at = 1;
  while (at < text.size() && (letter(text[at]) || digit(text[at]) || text[at] == '+' ||
                              text[at] == '-' || text[at] == '.'))
    ++at;
  return at < text.size() && text[at] == ':';
}

void Checker::CheckTemplate(std::size_t number, std::string_view url_template) {
  const bool part1 = Contains(url_template, "|1|");
  const bool part2 = Contains(url_template, "|2|");
  const bool part3 = Contains(url_template, "|3|");
  if (!part1 && !part2 && !part3)
    Add(number, "no-placeholder",
        "The template holds no |1|, |2| or |3|, so the search terms are dropped; put |1| "
        "where the terms belong.");
  if (part3 && !part2)
    Add(number, "part3-without-part2",
        "The template holds |3| but no |2|, so |3| is never filled; add |2| or use |1| "
        "instead.");
  if (!StartsWithScheme(url_template))
    Add(number, "no-scheme",
        "The template does not start with a scheme such as https:, so it may not open in the "
        "browser; begin it with https://.");
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (!url_template.empty() && (blank(url_template.front()) || blank(url_template.back())))
    Add(number, "template-blanks",
        "The template has blanks at its start or end, which go into the address; remove "
        "them.");
}

// After the line's other findings: the sort by line keeps them in this order.
void Checker::CheckKeywords() {
  const KeywordTable keywords(bytes_);
  // The messages leave out the keyword itself: it is text of the file, which may hold
  // control characters, and the line number finds it.
  for (const DuplicateKeyword& d : keywords.duplicates()) {
    const std::string owner = std::to_string(d.owner_line);
    Add(d.line, "duplicate-keyword",
        "Line " + owner + " already has this keyword (keywords match in any case), so typing " +
            "it searches the engine of line " + owner + ", never this one; give this engine " +
            "another keyword.");
  }
  for (const BadKeyword& b : keywords.bad_keywords())
    Add(b.line, "bad-keyword",
        "The name ends in a ! word that is no keyword, as " +
            std::string(KeywordProblemText(b.problem)) +
            ", so the list shows it as part of the name and typed in the terms it is an "
            "ordinary word; use 1 to 16 characters with no blank, ! or | after the !.");
}

}  // namespace

std::vector<Finding> CheckLinkText(std::string_view bytes) {
  return Checker(bytes).Run();
}

Finding LegacyEncodingFinding() {
  return {0, "legacy-encoding",
          "The file is neither UTF-8 nor UTF-16 with a byte-order mark, so Querlo reads it in "
          "the legacy code page; save it as UTF-8."};
}

}  // namespace querlo::links
