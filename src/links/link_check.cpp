#include "links/link_check.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "links/byte_scan.h"
#include "links/distinct_texts.h"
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

enum class Kind : std::uint8_t { None, Blank, Category, Engine };

Kind KindOf(std::string_view text) {
  return IsEngineLine(text) ? Kind::Engine : IsBlank(text) ? Kind::Blank : Kind::Category;
}

// The kind of the line that `lines` gives next (None past the end), without moving it.
Kind NextKind(LineSplitter lines) {
  std::string_view text;
  return lines.Next(text) ? KindOf(text) : Kind::None;
}

// Descriptions are read from the line below the category while lines hold "---": the first
// engine without one silences every engine after it. That engine's line, where an engine with
// a description follows it among the category's engines, or 0; `lines` gives the line below
// the category, numbered `category` + 1.
std::size_t CutLine(LineSplitter lines, std::size_t category) {
  std::size_t cut = 0;
  std::string_view text;
  for (std::size_t number = category + 1; lines.Next(text) && IsEngineLine(text); ++number) {
    const bool described = DescriptionOf(text).has_value();
    if (cut == 0 && !described) cut = number;
    if (cut != 0 && described) return cut;
  }
  return 0;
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

// Two passes over the lines, and nothing kept for each line or each finding. The first tells
// whether the file has engines and gathers the categories' texts, each once with its first
// line, which is the category's own; the second hands on each line's findings in the order of
// the file, looking ahead only at the line below a category and at the engines of its block. A
// table of the lines took 8 bytes each, 8 times a file of empty lines; the findings kept for
// sorting, over 100 bytes each, 270 times a file of one-letter categories.
class Checker {
 public:
  Checker(std::string_view bytes, const FindingSink& sink) : bytes_(bytes), sink_(sink) {}
  void Run();

 private:
  void Add(std::size_t line, const char* kind, std::initializer_list<std::string_view> message);
  bool GatherCategories();
  void CheckFile(bool engines);
  void Walk(const KeywordTable& keywords);
  void CheckLine(std::size_t number, std::string_view text, const LineSplitter& below);
  void CheckCategory(std::size_t number, std::string_view text, const LineSplitter& below);
  void CheckEngine(std::size_t number, std::string_view text, bool listed);
  void CheckTemplate(std::size_t number, std::string_view url_template);
  void CheckKeywords(std::size_t number, const KeywordTable& keywords);

  std::string_view bytes_;
  const FindingSink& sink_;
  Finding finding_{0, {}, {}};  // the one handed on, its buffers used again
  DistinctTexts categories_;
  std::size_t mixed_line_ = 0;      // the line of the first bare LF among CR line ends
  std::size_t cut_line_ = 0;        // the description cut in the block being walked
  Kind above_ = Kind::None;         // the kind of the line above
  bool listed_ = false;             // the engine line above is listed under a category
  std::size_t next_duplicate_ = 0;  // the keyword findings not handed on yet
  std::size_t next_bad_ = 0;
};

void Checker::Add(std::size_t line, const char* kind,
                  std::initializer_list<std::string_view> message) {
  finding_.line = line;
  finding_.kind.assign(kind);
  finding_.message.clear();
  for (const std::string_view part : message) finding_.message.append(part);
  sink_(finding_);
}

void Checker::Run() {
  const bool engines = GatherCategories();
  categories_.Seal();
  CheckFile(engines);
  Walk(KeywordTable(bytes_));
}

bool Checker::GatherCategories() {
  bool engines = false;
  LineSplitter lines(bytes_);
  std::string_view text;
  for (std::size_t number = 1; lines.Next(text); ++number) {
    const Kind kind = KindOf(text);
    engines = engines || kind == Kind::Engine;
    if (kind == Kind::Category) categories_.Add(Trim(text), number);
  }
  return engines;
}

void Checker::CheckFile(bool engines) {
  if (!engines)
    Add(0, "not-link-file",
        {"No line holds |||, so Querlo refuses the file as no link file; add engine lines of "
         "the form NAME|||TEMPLATE."});
  std::size_t bare_lf = bytes_.find('\n');
  while (bare_lf != std::string_view::npos && bare_lf > 0 && bytes_[bare_lf - 1] == '\r')
    bare_lf = bytes_.find('\n', bare_lf + 1);
  if (bare_lf == std::string_view::npos) return;
  if (bytes_.find('\r') == std::string_view::npos) {
    Add(0, "lf-line-ends",
        {"Lines end in a bare LF, so Querlo reads the whole file as one line; save it with "
         "Windows line ends (CR LF)."});
    return;
  }
  // Each line before it ends in one CR (a CR LF is one line end).
  mixed_line_ = 1 + CountByte(bytes_.data(), bytes_.data() + bare_lf, '\r');
}

void Checker::Walk(const KeywordTable& keywords) {
  LineSplitter lines(bytes_);
  std::string_view text;
  for (std::size_t number = 1; lines.Next(text); ++number) {
    CheckLine(number, text, lines);
    CheckKeywords(number, keywords);
  }
}

// In the order that the findings of one line keep: the line end, the description cut found
// from the category above, the line's own, its length.
void Checker::CheckLine(std::size_t number, std::string_view text, const LineSplitter& below) {
  if (number == mixed_line_)
    Add(number, "mixed-line-ends",
        {"The line holds a bare LF, which Querlo does not take for a line end, so it runs on "
         "into the next; save the file with CR LF line ends throughout."});
  if (number == cut_line_)
    Add(number, "description-cut",
        {"The engine has no ---DESCRIPTION, which ends the reading of descriptions, so the "
         "engines below it show none; give it a description."});
  const Kind kind = KindOf(text);
  if (kind == Kind::Category) CheckCategory(number, text, below);
  if (kind == Kind::Engine) {
    listed_ = above_ == Kind::Category || (above_ == Kind::Engine && listed_);
    CheckEngine(number, text, listed_);
  }
  if (text.size() > kLongestLine && Characters(text) > kLongestLine)
    Add(number, "too-long",
        {"The line is longer than 32,767 characters; Querlo reads it, but other readers of "
         "link files may cut it, so shorten it."});
  above_ = kind;
}

void Checker::CheckCategory(std::size_t number, std::string_view text, const LineSplitter& below) {
  const std::size_t index = categories_.Find(Trim(text));
  const std::size_t first = categories_.FirstLine(index);
  if (first < number) {
    const std::string earlier = std::to_string(first);
    Add(number, "duplicate-category",
        {"Line ", earlier, " is the same category, so this one opens the engines of line ", earlier,
         "; rename it or merge the two."});
  }
  if (NextKind(below) != Kind::Engine)
    Add(number, "empty-category",
        {"No engine line follows this category, so it opens an empty list; put its engines "
         "right below it or remove the line."});
  else
    cut_line_ = CutLine(below, number);
}

void Checker::CheckEngine(std::size_t number, std::string_view text, bool listed) {
  if (!listed)
    Add(number, "orphan-engine",
        {"No category lists this engine, as it stands after a blank line or before any "
         "category; remove the blank line or put a category above it."});
  const std::size_t dashes = FindMarker(text, kDescriptionMark);
  if (dashes != std::string_view::npos && dashes < FindMarker(text, kEngineMark))
    Add(number, "dashes-before-bars",
        {"--- stands before |||, so the name holds --- and the description starts inside it; "
         "move the description after the template."});
  CheckTemplate(number, SplitEngineLine(text).url_template);
}

void Checker::CheckTemplate(std::size_t number, std::string_view url_template) {
  const bool part1 = Contains(url_template, "|1|");
  const bool part2 = Contains(url_template, "|2|");
  const bool part3 = Contains(url_template, "|3|");
  if (!part1 && !part2 && !part3)
    Add(number, "no-placeholder",
        {"The template holds no |1|, |2| or |3|, so the search terms are dropped; put |1| "
         "where the terms belong."});
  if (part3 && !part2)
    Add(number, "part3-without-part2",
        {"The template holds |3| but no |2|, so |3| is never filled; add |2| or use |1| "
         "instead."});
  if (!StartsWithScheme(url_template))
    Add(number, "no-scheme",
        {"The template does not start with a scheme such as https:, so it may not open in the "
         "browser; begin it with https://."});
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (!url_template.empty() && (blank(url_template.front()) || blank(url_template.back())))
    Add(number, "template-blanks",
        {"The template has blanks at its start or end, which go into the address; remove "
         "them."});
}

// After the line's other findings. The table lists both kinds in the order of the lines.
void Checker::CheckKeywords(std::size_t number, const KeywordTable& keywords) {
  // The messages leave out the keyword itself: it is text of the file, which may hold
  // control characters, and the line number finds it.
  const auto& duplicates = keywords.duplicates();
  for (; next_duplicate_ < duplicates.size() && duplicates[next_duplicate_].line == number;
       ++next_duplicate_) {
    const std::string owner = std::to_string(duplicates[next_duplicate_].owner_line);
    Add(number, "duplicate-keyword",
        {"Line ", owner, " already has this keyword (keywords match in any case), so typing ",
         "it searches the engine of line ", owner, ", never this one; give this engine ",
         "another keyword."});
  }
  const auto& bad = keywords.bad_keywords();
  for (; next_bad_ < bad.size() && bad[next_bad_].line == number; ++next_bad_)
    Add(number, "bad-keyword",
        {"The name ends in a ! word that is no keyword, as ",
         KeywordProblemText(bad[next_bad_].problem),
         ", so the list shows it as part of the name and typed in the terms it is an "
         "ordinary word; use 1 to 16 characters with no blank, ! or | after the !."});
}

}  // namespace

void CheckLinkText(std::string_view bytes, const FindingSink& sink) {
  Checker(bytes, sink).Run();
}

std::vector<Finding> CheckLinkText(std::string_view bytes) {
  std::vector<Finding> findings;
  CheckLinkText(bytes, [&findings](const Finding& finding) { findings.push_back(finding); });
  return findings;
}

Finding LegacyEncodingFinding() {
  return {0, "legacy-encoding",
          "The file is neither UTF-8 nor UTF-16 with a byte-order mark, so Querlo reads it in "
          "the legacy code page; save it as UTF-8."};
}

}  // namespace querlo::links
