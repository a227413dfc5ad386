// The rules of an import: which of a source's entries become engine lines of the link file,
// and under which categories. Nothing here reads or writes a file: the plan it makes is
// written by the link file writer in one write, or not at all.
//
//   - An entry goes under the user's category of the same name, where there is one; the other
//     categories are new and follow the user's own, in the order the source first names them,
//     so the user's keywords keep winning (the first owner of a keyword is the one that counts).
//   - An entry whose keyword another engine owns (the user's, or one imported before it) is
//     imported without it; a keyword that would not read back as one is dropped too.
//   - An entry is skipped, and counted by its reason (Skip), when it has no place for the
//     terms, its template is no web address, or a text holds "|||", "---" or a line break.
//   - The same template in the same category is skipped, so a source imported twice adds
//     nothing the second time.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_entry.h"

namespace querlo::import {

// How a long import says how far it is, and how it is stopped. Both may be left empty.
struct ImportProgress {
  std::function<void(std::size_t done, std::size_t total)> report;
  const std::atomic<bool>* cancel = nullptr;

  bool Cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }
};

// The lines one category receives, in the source's order.
struct CategoryAddition {
  std::string category;
  bool new_category = false;  // false: the user's own, found by its line
  std::vector<std::string> lines;
};

struct ImportPlan {
  // The user's categories first, in file order, then the new ones.
  std::vector<CategoryAddition> additions;
  std::size_t engines = 0;
  std::size_t keywords_owned = 0;    // left off: another engine owns them
  std::size_t keywords_invalid = 0;  // left off: not a keyword the bar could read back
  SkipCounts skipped;
};

enum class PlanResult { kDone, kCancelled };

// Plans the import of `entries` into the link file whose (UTF-8) text is `link_text`.
// `progress` is told every few hundred entries and at the end; once cancelled, the plan is
// left incomplete and must not be written.
PlanResult PlanImport(std::string_view link_text, const std::vector<ImportEntry>& entries,
                      ImportPlan& plan, const ImportProgress& progress);

// The engine line of an entry that passed the rules: "NAME !KEY|||TEMPLATE---DESCRIPTION".
// The "---" stands even before an empty description: a line without it would end the
// descriptions of every engine below it in the block.
std::string EngineLine(const ImportEntry& entry, bool with_keyword);

}  // namespace querlo::import
