/*
 * Gives each distinct text an index counted from 0 in order of arrival, through a hash table with
 * linear probing whose slots hold that index plus 1. Add makes room before it probes, so a probe
 * meets either the text or an empty slot and ends.
 */
#include "links/distinct_texts.h"

#include <functional>
#include <stdexcept>

namespace querlo::links {

std::size_t DistinctTexts::SlotOf(std::string_view text) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>()(text) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = slots_[slot];
    if (held == 0 || texts_[held - 1] == text) return slot;
  }
}

void DistinctTexts::Grow() {
  std::vector<std::uint32_t> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, 0);
  for (const std::uint32_t held : old)
    if (held != 0) slots_[SlotOf(texts_[held - 1])] = held;
}

std::size_t DistinctTexts::Add(std::string_view text, std::size_t line) {
  // Tested even for a repeated text: with 16 slots and 12 texts kept, 4 * 13 = 52 is above 48, so
  // the slots double to 32.
  if (4 * (texts_.size() + 1) > 3 * slots_.size()) Grow();
  const std::size_t slot = SlotOf(text);
  if (slots_[slot] != 0) return slots_[slot] - 1;
  // Widened first: on a 32-bit build the test would be always false, which GCC warns of.
  constexpr std::uint64_t kMost = UINT32_MAX - 1;
  if (std::uint64_t{line} > kMost || std::uint64_t{texts_.size()} >= kMost)
    throw std::length_error("too many lines to number");
  texts_.push_back(text);
  first_lines_.push_back(static_cast<std::uint32_t>(line));
  slots_[slot] = static_cast<std::uint32_t>(texts_.size());
  return texts_.size() - 1;
}

std::size_t DistinctTexts::Find(std::string_view text) const {
  // Before the first Add there is no slot to probe.
  if (slots_.empty()) return kNone;
  const std::uint32_t held = slots_[SlotOf(text)];
  return held == 0 ? kNone : held - 1;
}

void DistinctTexts::Seal() {
  texts_.shrink_to_fit();
  first_lines_.shrink_to_fit();
}

}  // namespace querlo::links
