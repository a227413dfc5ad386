// The searches sent from the terms box, most recent first, kept in the settings store so that
// they outlive the program: values "1", "2", ... of section "History", "1" the most recent, and
// no other value there.
//
// The texts are kept exactly as typed (a keyword word and blanks included); a text equal to
// one kept already moves to the front instead of being kept twice. A blank text (nothing but
// spaces, the terms that GO calls empty) is not kept.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "settings/settings_store.h"

namespace querlo {

constexpr const char* kHistorySection = "History";

// System/history: how many searches are kept. A whole number (blanks around it allowed);
// 0 keeps none. Anything else (a sign, a fraction, a word, nothing) means the default, and
// more than the maximum means the maximum: every search is written back at each search, and
// no one scrolls through thousands of them in a drop-down.
constexpr int kDefaultHistoryLimit = 50;
constexpr int kMaxHistoryLimit = 1000;
int ParseHistoryLimit(const std::string& text);

// System/keep-history: whether new searches are kept ("True" or "False"; True when missing or
// not understood). Off, nothing new is kept and the drop-down offers none, but what was kept
// stays until it is cleared, and comes back when it is switched on again.
constexpr const char* kKeepHistoryKey = "keep-history";

// The matches a drop-down shows at most.
constexpr std::size_t kMaxHistoryMatches = 8;

class SearchHistory {
 public:
  explicit SearchHistory(SettingsStore& store) : store_(store) {}

  // Reads the limit, the keep switch and the stored searches, "1" on up to the first missing value.
  // A store that holds more than the limit, blank or repeated texts (edited by hand), or values
  // beyond a gap or of other names, is brought in line at once; a limit of 0 clears it.
  void Load();
  // Puts the text in front and writes what changed.
  void Add(const std::string& terms);
  // Switches keeping on or off and writes the switch.
  void SetKeep(bool keep);
  bool Keep() const { return keep_; }
  // Forgets every search and removes every value of the section, whatever its name.
  void Clear();

  // The kept searches that start with `typed`, most recent first, at most kMaxHistoryMatches;
  // the most recent ones for an empty text; none while keeping is off. Case is ignored for the
  // ASCII letters only: the other letters must match exactly.
  std::vector<std::string> Matches(const std::string& typed) const;

  const std::vector<std::string>& Entries() const { return entries_; }
  int Limit() const { return limit_; }

 private:
  // Writes the entries that differ from `stored` (what the store holds now, in order) and
  // removes the values beyond the last entry.
  void Save(const std::vector<std::string>& stored);

  SettingsStore& store_;
  int limit_ = kDefaultHistoryLimit;
  bool keep_ = true;
  std::vector<std::string> entries_;
};

}  // namespace querlo
