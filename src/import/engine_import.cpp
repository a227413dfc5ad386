#include "import/engine_import.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "discover/web_address.h"
#include "links/keywords.h"
#include "links/link_lines.h"

namespace querlo::import {

namespace {

constexpr std::string_view kTermsPlaceholder = "|1|";
// Where a source names no category at all: a blank category would be a blank line.
constexpr std::string_view kUnnamedCategory = "Imported";
constexpr std::size_t kProgressStep = 256;

// A category and a template as one key of a set.
std::string TemplateKey(std::string_view category, std::string_view url_template) {
  std::string key;
  key.reserve(category.size() + 1 + url_template.size());
  key.append(category).append(1, '\n').append(url_template);
  return key;
}

bool BreaksLine(std::string_view text) {
  return links::Contains(text, links::kEngineMarker) ||
         links::Contains(text, links::kDescriptionMarker) ||
         text.find_first_of("\r\n") != std::string_view::npos;
}

std::optional<Skip> Refusal(const ImportEntry& entry) {
  for (const std::string* text :
       {&entry.name, &entry.keyword, &entry.url_template, &entry.category, &entry.description}) {
    if (text->size() > kLongestEntryText) return Skip::kTooLong;
    if (BreaksLine(*text)) return Skip::kMarkerText;
  }
  if (!discover::IsWebAddress(entry.url_template)) return Skip::kNotWebAddress;
  if (!links::Contains(entry.url_template, kTermsPlaceholder)) return Skip::kNoPlaceholder;
  return std::nullopt;
}

// What the link file holds already: its categories by their own lines (the first of two
// identical ones is the one the bar opens), the templates of each one's block, its keywords.
class LinkFileContents {
 public:
  explicit LinkFileContents(std::string_view text) : keywords_(text) {
    links::LineSplitter lines(text);
    std::string_view line;
    // The category whose block runs, or none. A plain index: GCC at -Os takes an optional
    // here for one that may be read unset.
    constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);
    std::size_t block = kNoBlock;
    while (lines.Next(line)) {
      if (links::IsEngineLine(line)) {
        if (block != kNoBlock)
          templates_.insert(TemplateKey(order_[block], links::SplitEngineLine(line).url_template));
        continue;
      }
      block = kNoBlock;
      if (links::IsBlank(line)) continue;
      const std::string category(links::Trim(line));
      if (categories_.emplace(category, order_.size()).second) {
        block = order_.size();
        order_.push_back(category);
      }
    }
  }
  LinkFileContents(const LinkFileContents&) = delete;
  LinkFileContents& operator=(const LinkFileContents&) = delete;

  // The category's place among the user's own, or none.
  std::optional<std::size_t> UserCategory(const std::string& category) const {
    const auto found = categories_.find(category);
    if (found == categories_.end()) return std::nullopt;
    return found->second;
  }
  std::size_t UserCategoryCount() const { return order_.size(); }
  const std::string& UserCategoryName(std::size_t index) const { return order_[index]; }
  // True the first time a template is seen in a category, counting the file's own.
  bool AddTemplate(const std::string& category, const std::string& url_template) {
    return templates_.insert(TemplateKey(category, url_template)).second;
  }
  // True when no engine owns the keyword yet; it is then the caller's.
  bool TakeKeyword(const std::string& keyword) {
    if (keywords_.Find(keyword)) return false;
    return imported_keywords_.insert(links::FoldKeyword(keyword)).second;
  }

 private:
  links::KeywordTable keywords_;
  std::vector<std::string> order_;
  std::unordered_map<std::string, std::size_t> categories_;
  std::unordered_set<std::string> templates_;
  std::unordered_set<std::string> imported_keywords_;
};

// A keyword the bar would read back from "NAME !KEY" as the same word, and only then.
bool ReadsBack(const ImportEntry& entry) {
  if (links::CheckKeyword(entry.keyword) != links::KeywordProblem::kNone) return false;
  const std::string name = entry.name + " !" + entry.keyword;
  const auto keyword = links::KeywordOf(name);
  return keyword && *keyword == entry.keyword;
}

// Gathers the additions as entries pass, and lays them out in the plan's order at the end.
class Additions {
 public:
  explicit Additions(const LinkFileContents& file) : file_(file), user_(file.UserCategoryCount()) {}

  void Add(const std::string& category, std::string line) {
    if (const auto user = file_.UserCategory(category)) {
      user_[*user].push_back(std::move(line));
      return;
    }
    const auto found = new_index_.emplace(category, new_.size());
    if (found.second) new_.push_back({category, true, {}});
    new_[found.first->second].lines.push_back(std::move(line));
  }

  std::vector<CategoryAddition> Take() {
    std::vector<CategoryAddition> all;
    for (std::size_t i = 0; i < user_.size(); ++i)
      if (!user_[i].empty()) all.push_back({file_.UserCategoryName(i), false, std::move(user_[i])});
    for (CategoryAddition& addition : new_) all.push_back(std::move(addition));
    return all;
  }

 private:
  const LinkFileContents& file_;
  std::vector<std::vector<std::string>> user_;
  std::vector<CategoryAddition> new_;
  std::unordered_map<std::string, std::size_t> new_index_;
};

}  // namespace

std::string EngineLine(const ImportEntry& entry, bool with_keyword) {
  std::string line = entry.name;
  if (with_keyword) line.append(" !").append(entry.keyword);
  line.append(links::kEngineMarker).append(entry.url_template);
  line.append(links::kDescriptionMarker).append(entry.description);
  return line;
}

PlanResult PlanImport(std::string_view link_text, const std::vector<ImportEntry>& entries,
                      ImportPlan& plan, const ImportProgress& progress) {
  LinkFileContents file(link_text);
  Additions additions(file);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i % kProgressStep == 0) {
      if (progress.Cancelled()) return PlanResult::kCancelled;
      if (progress.report) progress.report(i, entries.size());
    }
    ImportEntry entry = entries[i];
    if (links::IsBlank(entry.category)) entry.category = kUnnamedCategory;
    entry.category = std::string(links::Trim(entry.category));
    if (const auto skip = Refusal(entry)) {
      plan.skipped.Add(*skip);
      continue;
    }
    if (!file.AddTemplate(entry.category, entry.url_template)) {
      plan.skipped.Add(Skip::kAlreadyThere);
      continue;
    }
    bool with_keyword = !entry.keyword.empty();
    if (with_keyword && !ReadsBack(entry)) {
      with_keyword = false;
      ++plan.keywords_invalid;
    } else if (with_keyword && !file.TakeKeyword(entry.keyword)) {
      with_keyword = false;
      ++plan.keywords_owned;
    }
    additions.Add(entry.category, EngineLine(entry, with_keyword));
    ++plan.engines;
  }
  plan.additions = additions.Take();
  if (progress.report) progress.report(entries.size(), entries.size());
  return PlanResult::kDone;
}

}  // namespace querlo::import
