/*
 * Turns what is selected in the front window into search terms, with the clipboard as the channel.
 * CopySelection decides by window class whether to send a copy keystroke or read the clipboard as
 * it stands, then passes the text to SelectionTerms, which collapses blanks before cutting to
 * length. Text that comes out empty counts as no selection.
 */
#include "tray/selection.h"

#include <utf8.h>

#include <cctype>

namespace querlo {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string CaseFolded(const std::string& text) {
  std::string folded = text;
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF, which bytes from 0x80 up become where char is signed.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// The length in bytes of the first `max_characters` characters of `text`.
std::size_t CharactersLength(const std::string& text, std::size_t max_characters) {
  // A character takes at least one byte, so text this short cannot exceed the limit.
  if (text.size() <= max_characters) return text.size();
  if (utf8::is_valid(text.begin(), text.end())) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (IsContinuationByte(text[i])) continue;
      // With a limit of 2, "aéb" (4 bytes) returns 3, the start of "b", so both bytes of "é" stay.
      if (characters == max_characters) return i;
      ++characters;
    }
    return text.size();
  }
  std::size_t cut = max_characters;
  while (cut > 0 && (static_cast<unsigned char>(text[cut - 1]) & 0x80) != 0) --cut;
  // Zero when each byte before the limit is 0x80 or above, which leaves no terms.
  return cut;
}

std::string TrimmedEnd(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string SelectionTerms(const std::string& text, std::size_t max_characters) {
  std::string terms;
  terms.reserve(text.size());
  bool blank = false;
  for (const char c : text) {
    if (IsSpace(c)) {
      // Only noted here and written before the next visible character, so blanks at either end
      // never get in.
      blank = !terms.empty();
      continue;
    }
    if (blank) terms += ' ';
    blank = false;
    terms += c;
  }
  terms.resize(CharactersLength(terms, max_characters));
  // The cut can fall just after a blank, hence another trim.
  return TrimmedEnd(std::move(terms));
}

bool IsConsoleWindowClass(const std::string& window_class) {
  const std::string folded = CaseFolded(window_class);
  return folded == "consolewindowclass" || folded == "cascadia_hosting_window_class";
}

std::optional<std::string> CopySelection(SelectionClipboard& clipboard,
                                         const std::vector<unsigned>& keys, WindowHandle owner) {
  clipboard.WaitForKeysUp(keys, kKeysUpMilliseconds);
  const FrontWindow front = clipboard.Front();
  if (front.own) return std::nullopt;
  std::optional<std::string> text;
  if (IsConsoleWindowClass(front.window_class)) {
    text = clipboard.ReadText();
  } else {
    // Without a copy of what the clipboard holds, Ctrl+C would lose it for good.
    const std::optional<ClipboardItems> saved = clipboard.Save();
    if (!saved) return std::nullopt;
    // Taken before the keys are sent, or a quick copy could go unnoticed.
    const unsigned long before = clipboard.SequenceNumber();
    clipboard.SendCopy();
    if (!clipboard.WaitForChange(before, kCopyMilliseconds)) return std::nullopt;
    text = clipboard.ReadText();
    clipboard.Restore(owner, *saved);
  }
  if (!text) return std::nullopt;
  std::string terms = SelectionTerms(*text);
  if (terms.empty()) return std::nullopt;
  return terms;
}

}  // namespace querlo
