#include "links/link_check.h"

#include <algorithm>
#include <unordered_map>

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

enum class Kind { Blank, Category, Engine };

struct Line {
  std::string_view text;
  Kind kind;
  std::size_t end;  // offset just past the line's text in the file
};

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  LineSplitter splitter(bytes);
  std::string_view text;
  while (splitter.Next(text)) {
    const Kind kind = IsEngineLine(text) ? Kind::Engine
                      : IsBlank(text)    ? Kind::Blank
                                         : Kind::Category;
    lines.push_back(
        {text, kind, static_cast<std::size_t>(text.data() - bytes.data()) + text.size()});
  }
  return lines;
}

class Checker {
 public:
  explicit Checker(std::string_view bytes) : bytes_(bytes), lines_(SplitLines(bytes)) {}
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
  const Line* At(std::size_t number) const {  // from 1; null past either end
    return number >= 1 && number <= lines_.size() ? &lines_[number - 1] : nullptr;
  }

  std::string_view bytes_;
  std::vector<Line> lines_;
  std::unordered_map<std::string_view, std::size_t> first_category_;
  // For each line, the first line holding its text when it is a category (its header line).
  std::vector<std::size_t> header_of_;
  std::vector<Finding> findings_;
};

std::vector<Finding> Checker::Run() {
  FindHeaders();
  CheckFile();
  bool listed = false;  // the engine line before is listed under a category
  for (std::size_t number = 1; number <= lines_.size(); ++number) {
    const Line& line = lines_[number - 1];
    if (line.kind == Kind::Category) CheckCategory(number);
    if (line.kind == Kind::Engine) {
      const Line* before = At(number - 1);
      listed = (before != nullptr && before->kind == Kind::Category) ||
               (before != nullptr && before->kind == Kind::Engine && listed);
      CheckEngine(number, listed);
    }
    if (line.text.size() > kLongestLine && Characters(line.text) > kLongestLine)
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
  std::vector<std::string_view> texts;
  for (const Line& line : lines_)
    if (line.kind == Kind::Category) texts.push_back(Trim(line.text));
  const std::vector<std::size_t> headers = FirstLinesHolding(bytes_, texts);
  header_of_.assign(lines_.size(), 0);
  auto header = headers.begin();
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::Category) header_of_[i] = *header++;
}

void Checker::CheckFile() {
  if (std::none_of(lines_.begin(), lines_.end(),
                   [](const Line& line) { return line.kind == Kind::Engine; }))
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
  const auto line =
      std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.end > bare_lf; });
  Add(static_cast<std::size_t>(line - lines_.begin()) + 1, "mixed-line-ends",
      "The line holds a bare LF, which Querlo does not take for a line end, so it runs on into "
      "the next; save the file with CR LF line ends throughout.");
}

void Checker::CheckCategory(std::size_t number) {
  const Line& line = lines_[number - 1];
  const std::string_view text = Trim(line.text);
  const auto first = first_category_.emplace(text, number);
  if (!first.second) {
    const std::string earlier = std::to_string(first.first->second);
    Add(number, "duplicate-category",
        "Line " + earlier + " is the same category, so this one opens the engines of line " +
            earlier + "; rename it or merge the two.");
  } else if (const std::size_t header = header_of_[number - 1]; header < number) {
    const std::string earlier = std::to_string(header);
    Add(number, "shadowed-category",
        "Line " + earlier + " already holds this text, so this category opens the engines " +
            "below line " + earlier + "; choose a text that no earlier line holds.");
  }
  const Line* next = At(number + 1);
  if (next == nullptr || next->kind != Kind::Engine)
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
  for (const Line* line = At(++number); line != nullptr && line->kind == Kind::Engine;
       line = At(++number)) {
    const bool described = DescriptionOf(line->text).has_value();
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
  const std::string_view text = lines_[number - 1].text;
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
