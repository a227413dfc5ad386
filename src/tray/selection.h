// The rules that turn the selected text of the window in front, copied for the selection hotkey
// (selection_copier.h), into search terms.
#pragma once

#include <cstddef>
#include <string>

namespace querlo {

constexpr std::size_t kMaxSelectionCharacters = 1000;

// Line breaks, tabs and runs of blanks become one blank, the ends are trimmed, and at most
// `max_characters` characters are kept, cut between characters: UTF-8 characters where the
// text is UTF-8, else (a legacy code page) after a byte below 0x80, which surely ends one.
std::string SelectionTerms(const std::string& text,
                           std::size_t max_characters = kMaxSelectionCharacters);

}  // namespace querlo
