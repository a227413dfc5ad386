// The header lines of many categories at once: for each text, the first line that holds it,
// found in one pass over the bytes instead of one search from the start for each text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace querlo::links {

// For each of `texts`, what FindHeaderLine gives as its line number (from 1), or 0 where it
// finds none. Time linear in the bytes and the texts' total length, whatever they hold; the
// search's own memory at most about three quarters of the size of the bytes.
std::vector<std::size_t> FirstLinesHolding(std::string_view bytes,
                                           const std::vector<std::string_view>& texts);

namespace detail {
// The same, with the texts searched for at once taking up to `most_nodes` nodes of the
// automaton (a node for each byte of text, less what texts share at their beginnings); a text
// longer than that is searched for alone.
std::vector<std::size_t> FirstLinesHolding(std::string_view bytes,
                                           const std::vector<std::string_view>& texts,
                                           std::size_t most_nodes);
}  // namespace detail

}  // namespace querlo::links
