#include "bar/search_history.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace querlo {

namespace {

// No stored text can hold a NUL (the registry's strings end at the first), so a fallback that
// starts with one tells an absent value from an empty one in a single read.
const std::string kAbsent("\0absent", 7);

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string ValueName(std::size_t index) {
  return std::to_string(index + 1);
}

}  // namespace

int ParseHistoryLimit(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return kDefaultHistoryLimit;
  const std::size_t last = text.find_last_not_of(' ');
  long long value = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return kDefaultHistoryLimit;
    value = std::min<long long>(value * 10 + (text[i] - '0'), kMaxHistoryLimit);
  }
  return static_cast<int>(value);
}

void SearchHistory::Load() {
  limit_ = ParseHistoryLimit(store_.Read(kAppName, "System", "history", ""));
  // Read on past the limit: values left from a larger one are removed below.
  std::vector<std::string> stored;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxHistoryLimit); ++i) {
    std::string text = store_.Read(kAppName, kHistorySection, ValueName(i), kAbsent);
    if (text == kAbsent) break;
    stored.push_back(std::move(text));
  }
  entries_.clear();
  for (const std::string& text : stored) {
    if (entries_.size() >= static_cast<std::size_t>(limit_)) break;
    if (IsBlank(text) || std::find(entries_.begin(), entries_.end(), text) != entries_.end())
      continue;
    entries_.push_back(text);
  }
  Save(stored);
}

void SearchHistory::Add(const std::string& terms) {
  if (limit_ == 0 || IsBlank(terms)) return;
  const std::vector<std::string> stored = entries_;
  entries_.erase(std::remove(entries_.begin(), entries_.end(), terms), entries_.end());
  entries_.insert(entries_.begin(), terms);
  if (entries_.size() > static_cast<std::size_t>(limit_)) entries_.resize(limit_);
  Save(stored);
}

void SearchHistory::Clear() {
  const std::vector<std::string> stored = entries_;
  entries_.clear();
  Save(stored);
}

std::vector<std::string> SearchHistory::Matches(const std::string& typed) const {
  std::vector<std::string> matches;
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
