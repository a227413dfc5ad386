/*
 * Joins the sender's arguments into one text and, on the receiving side, passes bytes on unchanged
 * or refuses them whole.
 */
#include "tray/hand_over.h"

#include <utf8.h>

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

std::optional<std::string> ReadHandOver(std::uint64_t data, const std::string& bytes) {
  if (data != kHandOverData || bytes.empty() || bytes.size() > kMaxHandOverBytes)
    return std::nullopt;
  if (bytes.find('\0') != std::string::npos) return std::nullopt;
  if (!utf8::is_valid(bytes.begin(), bytes.end())) return std::nullopt;
  return bytes;
}

}  // namespace querlo
