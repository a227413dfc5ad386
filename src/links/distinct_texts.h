// Texts of a link file's lines, each kept once with the first line it stood on: the linter's
// table of the categories' texts. A file can repeat one short category on millions of lines,
// so nothing is kept for a line whose text is there already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace querlo::links {

class DistinctTexts {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The index of `text`, added with `line` where it is not there yet. The text is a view into
  // bytes that outlive the table.
  std::size_t Add(std::string_view text, std::size_t line);
  // The index of `text`, or kNone.
  std::size_t Find(std::string_view text) const;

  // Gives back the room that the lists grew by, once every text is added: the keyword table
  // that follows needs memory of its own.
  void Seal();

  std::size_t FirstLine(std::size_t index) const { return first_lines_[index]; }

 private:
  // The slot where `text` stands, or the empty slot where it would go.
  std::size_t SlotOf(std::string_view text) const;
  void Grow();

  std::vector<std::string_view> texts_;
  // Line numbers of a link file fit: the linter takes files of less than 4 GiB.
  std::vector<std::uint32_t> first_lines_;
  // Open addressing: 1 + the index of a text, 0 for an empty slot. A power of two in size, at
  // most three quarters full. Four bytes a slot, where a node-based set took 24 for each text.
  std::vector<std::uint32_t> slots_;
};

}  // namespace querlo::links
