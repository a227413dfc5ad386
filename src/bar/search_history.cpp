#include "bar/search_history.h"

#include <algorithm>

#include "links/link_lines.h"
#include "platform/ascii_case.h"
#include "settings/setting_values.h"

namespace querlo {

namespace {

// No stored text can hold a NUL (the registry's strings end at the first), so a fallback that
// starts with one tells an absent value from an empty one in a single read.
const std::string kAbsent("\0absent", 7);

std::string ValueName(std::size_t index) {
  return std::to_string(index + 1);
}

// Whether `name` is one of "1" to the number of values read.
bool WasRead(const std::string& name, std::size_t read) {
  std::size_t number = 0;
  for (const char c : name) {
    if (c < '0' || c > '9' || number > read) return false;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return !name.empty() && name[0] != '0' && number <= read;
}

}  // namespace

int ParseHistoryLimit(const std::string& text) {
  const std::string_view digits = links::Trim(text);
  if (digits.empty()) return kDefaultHistoryLimit;
  long long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return kDefaultHistoryLimit;
    value = std::min<long long>(value * 10 + (c - '0'), kMaxHistoryLimit);
  }
  return static_cast<int>(value);
}

void SearchHistory::Load() {
  limit_ = ParseHistoryLimit(store_.Read(kAppName, "System", "history", ""));
  keep_ = ParseBoolean(store_.Read(kAppName, "System", kKeepHistoryKey, "")).value_or(true);
  // Read on past the limit: values left from a larger one are removed below. A value after a
  // gap is never shown: it is a leftover (of a Clear cut short, say), not a search.
  std::vector<std::string> stored;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxHistoryLimit); ++i) {
    std::string text = store_.Read(kAppName, kHistorySection, ValueName(i), kAbsent);
    if (text == kAbsent) break;
    stored.push_back(std::move(text));
  }
  entries_.clear();
  for (const std::string& text : stored) {
    if (entries_.size() >= static_cast<std::size_t>(limit_)) break;
    if (links::IsBlank(text) || std::find(entries_.begin(), entries_.end(), text) != entries_.end())
      continue;
    entries_.push_back(text);
  }
  Save(stored);
  // Whatever was not read goes too, or it would come back once searches fill the gap.
  for (const std::string& name : store_.Keys(kAppName, kHistorySection))
    if (!WasRead(name, stored.size())) store_.Remove(kAppName, kHistorySection, name);
}

void SearchHistory::Add(const std::string& terms) {
  if (!keep_ || limit_ == 0 || links::IsBlank(terms)) return;
  const std::vector<std::string> stored = entries_;
  entries_.erase(std::remove(entries_.begin(), entries_.end(), terms), entries_.end());
  entries_.insert(entries_.begin(), terms);
  if (entries_.size() > static_cast<std::size_t>(limit_)) entries_.resize(limit_);
  Save(stored);
}

// "1" first: a Clear cut short (log-off, a kill) then leaves a gap in front of the rest, which
// the next Load shows none of and removes.
void SearchHistory::Clear() {
  entries_.clear();
  store_.Remove(kAppName, kHistorySection, ValueName(0));
  store_.RemoveAll(kAppName, kHistorySection);
}

void SearchHistory::SetKeep(bool keep) {
  keep_ = keep;
  store_.Write(kAppName, "System", kKeepHistoryKey, BooleanText(keep));
}

std::vector<std::string> SearchHistory::Matches(const std::string& typed) const {
  std::vector<std::string> matches;
  if (!keep_) return matches;
  for (const std::string& text : entries_) {
    if (matches.size() == kMaxHistoryMatches) break;
    if (StartsWithIgnoringAsciiCase(text, typed)) matches.push_back(text);
  }
  return matches;
}

void SearchHistory::Save(const std::vector<std::string>& stored) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i >= stored.size() || stored[i] != entries_[i])
      store_.Write(kAppName, kHistorySection, ValueName(i), entries_[i]);
  }
  for (std::size_t i = entries_.size(); i < stored.size(); ++i)
    store_.Remove(kAppName, kHistorySection, ValueName(i));
}

}  // namespace querlo
