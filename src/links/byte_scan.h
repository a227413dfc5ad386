// Scans that a reading runs over much of a link file: counting the line ends before a header
// line, and searching for a category's name. Both must cost little beside splitting the file
// into lines, even where every line holds the name's first letter.
#pragma once

#include <cstddef>
#include <string_view>

namespace querlo::links {

// How many of the bytes from `from` to `end` equal `byte`.
std::size_t CountByte(const char* from, const char* end, char byte);

// Passes over up to `count` bytes equal to `byte`, from `from` on: the place just after the last
// one passed (`from` itself when none is), and in `passed` how many were. Where they stand
// close together, blocks that do not hold the last one are counted, not searched.
const char* PassBytes(const char* from, const char* end, char byte, std::size_t count,
                      std::size_t& passed);

// The leftmost occurrence of `needle` in `text` at or after `from`, or npos. For short needles:
// each place where the needle's rarest byte stands is compared in full, so the time is linear in
// the text times the needle's length.
std::size_t FindShort(std::string_view text, std::size_t from, std::string_view needle);

}  // namespace querlo::links
