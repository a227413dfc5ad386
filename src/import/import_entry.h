// What every source of an import is read into, and why an entry of it is not imported.
//
// A source's reader (a shortcuts list, a browser's engines, an OpenSearch description) turns
// its own form into these entries; the rules of an import (engine_import.h) decide which of
// them become lines of the link file.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace querlo::import {

struct ImportEntry {
  std::string name;          // without its keyword
  std::string keyword;       // without the "!"; empty when the source gives none
  std::string url_template;  // in the link file's form: "|1|" where the terms go
  std::string category;
  std::string description;
};

// Why an entry was skipped. The summary says each with its count, in this order.
enum class Skip {
  kNoPlaceholder,   // no place for the terms
  kNotWebAddress,   // a relative address ("/search?q=") or another scheme
  kMarkerText,      // a text holding "|||", "---" or a line break: it would break the line
  kOtherParameter,  // a browser's or OpenSearch's parameter that Querlo cannot fill
  kTooLong,         // a text beyond what a link file line holds
  kAlreadyThere,    // the same template in the same category
  kUnreadable,      // an entry of the source that is not of its form at all
};
constexpr std::size_t kSkipKinds = 7;

class SkipCounts {
 public:
  void Add(Skip reason, std::size_t count = 1) { counts_[Index(reason)] += count; }
  std::size_t Of(Skip reason) const { return counts_[Index(reason)]; }
  std::size_t Total() const {
    std::size_t total = 0;
    for (const std::size_t count : counts_) total += count;
    return total;
  }
  void Merge(const SkipCounts& other) {
    for (std::size_t i = 0; i < kSkipKinds; ++i) counts_[i] += other.counts_[i];
  }

 private:
  static std::size_t Index(Skip reason) { return static_cast<std::size_t>(reason); }
  std::array<std::size_t, kSkipKinds> counts_{};
};

// What a source's reader gives: its entries, what it skipped itself, or why it read nothing
// (`refusal`, a sentence for the user, empty when it read the source).
struct SourceEntries {
  std::vector<ImportEntry> entries;
  SkipCounts skipped;
  std::string refusal;
};

// The longest text of one entry, in bytes: a link file's line holds up to 32,767 characters,
// and no engine's name, template or description comes near this.
constexpr std::size_t kLongestEntryText = 4096;

}  // namespace querlo::import
