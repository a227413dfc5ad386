// The rules that turn the selected text of the window in front, copied for the selection hotkey
// (selection_copier.h), into search terms.
#pragma once

#include <cstddef>
#include <string>

namespace querlo {

constexpr std::size_t kMaxSelectionCharacters = 1000;

// Runs of blanks (term_blanks.h: line breaks, tabs, no-break and ideographic spaces among
// them) become one blank, the ends are trimmed, and at most `max_characters` characters (code
// points) are kept. Where the text is UTF-8 the cut falls between grapheme clusters, so that
// no letter loses its accent and no flag or emoji sequence is split: a cluster that does not
// fit whole is left out. Where it is not (a legacy code page, on a Windows that ignores the
// manifest's UTF-8), only ASCII blanks fold, and the cut falls after a byte below 0x80, which
// surely ends a character.
std::string SelectionTerms(const std::string& text,
                           std::size_t max_characters = kMaxSelectionCharacters);

}  // namespace querlo
