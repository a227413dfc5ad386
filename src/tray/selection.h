// Taking the selected text of the window in front, for the selection hotkey: the steps around
// the clipboard, driven through the platform's SelectionClipboard, and the rules that turn the
// copied text into search terms.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/types.h"

namespace querlo {

constexpr int kKeysUpMilliseconds = 1000;
constexpr int kCopyMilliseconds = 500;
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

// Terminals take Ctrl+C as an interrupt: the classic console's window and Windows Terminal's.
bool IsConsoleWindowClass(const std::string& window_class);

// The selected text of the window in front as search terms; nothing when nothing was selected.
// Waits for the hotkey's `keys` to be up (else the window would see Ctrl+Alt+Shift+C), saves
// the clipboard, sends Ctrl+C and waits for the clipboard to change, reads it and puts back
// what it held, owned by `owner`. A clipboard that did not change means nothing was selected
// (a window of an elevated program refuses sent keys, too): nothing is put back, and its old
// text is never used. A console window gets no keys; its clipboard text is taken as it is.
// Querlo's own windows are not copied from: the program would wait on itself.
std::optional<std::string> CopySelection(SelectionClipboard& clipboard,
                                         const std::vector<unsigned>& keys, WindowHandle owner);

}  // namespace querlo
