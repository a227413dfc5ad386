// The header lines of many categories at once: for each text, the first line that holds it,
// found in one pass over the bytes instead of one search from the start for each text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace querlo::links {

// For each of `texts`, what FindHeaderLine gives as its line number (from 1), or 0 where it
// finds none. Time linear in the bytes and the texts' total length, whatever they hold;
// memory a few dozen bytes for each byte of the distinct texts.
std::vector<std::size_t> FirstLinesHolding(std::string_view bytes,
                                           const std::vector<std::string_view>& texts);

}  // namespace querlo::links
