#include "tray/hand_over.h"

#include <utf8.h>

#include <algorithm>

#include "tray/term_blanks.h"

namespace querlo {

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string terms;
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    // Tests the result, not the position, so a skipped first argument leaves no leading blank.
    if (!terms.empty()) terms += ' ';
    terms += argument;
  }
  return terms;
}

std::optional<std::string> RefuseTerms(const std::string& terms) {
  if (IsBlankTerms(terms))
    return std::string("the terms are blank; give words to search, or none for an ordinary start.");
  const bool control = std::any_of(terms.begin(), terms.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
  });
  if (control)
    return std::string(
        "the terms hold a control character (a tab, a line break or another of U+0000 to "
        "U+001F, or DEL), which a search does not take.");
  return std::nullopt;
}

std::optional<std::string> ReadHandOver(std::uint64_t data, const std::string& bytes) {
  if (data != kHandOverData || bytes.size() > kMaxHandOverBytes) return std::nullopt;
  if (!utf8::is_valid(bytes.begin(), bytes.end()) || RefuseTerms(bytes)) return std::nullopt;
  return bytes;
}

}  // namespace querlo
