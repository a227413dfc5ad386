/*
 * Tells how a link file's bytes are encoded and turns them into UTF-8. EncodingOf decides by the
 * byte-order mark first and by UTF-8 validity after that; DecodeLinkText then acts on its answer
 * and returns the offset where the text begins. Broken input becomes U+FFFD rather than failing
 * the whole file.
 */
#include "links/link_text.h"

#include <utf8.h>

#include <iterator>

#include "links/utf8_scan.h"

namespace querlo::links {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

// substr clamps to the bytes there are, so a file shorter than the mark just compares unequal.
bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

// The UTF-16 code units after the mark; an odd last byte is a unit cut off, kept as a lone
// surrogate so that it turns into U+FFFD like any other broken unit.
std::u16string Utf16Units(std::string_view bytes, bool big_endian) {
  std::u16string units;
  units.reserve(bytes.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
    units.push_back(static_cast<char16_t>(big_endian ? first << 8 | second : second << 8 | first));
  }
  if (bytes.size() % 2 != 0) units.push_back(u'\xDC00');
  return units;
}

// utfcpp stops at the first lone surrogate; converting one character at a time lets each
// broken one become U+FFFD while the rest of the file still reads.
std::string Utf16ToUtf8(const std::u16string& units) {
  std::string text;
  text.reserve(units.size());
  auto out = std::back_inserter(text);
  for (auto at = units.begin(); at != units.end();) {
    // The end test comes before at[1] is read, as a lead surrogate may be the last unit. D83D
    // followed by 0041 is no pair: D83D alone becomes U+FFFD, and 0041 is still read as "A" in the
    // next round.
    const bool pair = utf8::internal::is_lead_surrogate(*at) && at + 1 != units.end() &&
                      utf8::internal::is_trail_surrogate(at[1]);
    const auto next = at + (pair ? 2 : 1);
    try {
      utf8::utf16to8(at, next, out);
    } catch (const utf8::invalid_utf16&) {
      utf8::append(kReplacement, out);
    }
    at = next;
  }
  return text;
}

}  // namespace

}  // namespace querlo::links

namespace querlo {

std::optional<std::string> LegacyCodePage::FromUtf8(std::string_view text,
                                                    std::string& missing) const {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) < 0x80) continue;
    auto end = text.begin() + static_cast<std::ptrdiff_t>(at);
    const auto begin = end;
    // Everything before `at` is ASCII, so a character begins here. Its length is taken from the
    // lead byte unchecked: `text` must be valid UTF-8, or this could run past the end.
    utf8::unchecked::next(end);
    missing.assign(begin, end);
    return std::nullopt;
  }
  return std::string(text);
}

}  // namespace querlo

namespace querlo::links {

TextEncoding EncodingOf(std::string_view bytes) {
  // The marks must be tested first: EF BB BF is itself valid UTF-8, so the last test alone would
  // report such a file as unmarked.
  if (StartsWith(bytes, kUtf8Mark))
    return IsUtf8(bytes.substr(kUtf8Mark.size())) ? TextEncoding::Utf8Marked
                                                  : TextEncoding::Utf8MarkedBroken;
  if (StartsWith(bytes, kUtf16LeMark)) return TextEncoding::Utf16Le;
  if (StartsWith(bytes, kUtf16BeMark)) return TextEncoding::Utf16Be;
  return IsUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Legacy;
}

void DecodeLinkText(std::string& bytes, const LegacyCodePage& legacy) {
  // The offset is worked out, and `bytes` rewritten, before erase runs; an offset of 0 erases
  // nothing.
  if (legacy.TextsAreUtf8()) bytes.erase(0, DecodeLinkText(bytes, EncodingOf(bytes), legacy));
}

std::size_t DecodeLinkText(std::string& bytes, TextEncoding encoding, const LegacyCodePage& legacy,
                           std::size_t guessed_size) {
  if (!legacy.TextsAreUtf8()) return 0;
  switch (encoding) {
    case TextEncoding::Utf8:
      break;
    case TextEncoding::Utf8Marked:
      return kUtf8Mark.size();
    case TextEncoding::Utf8MarkedBroken:
      // The result is a new string, complete before the assignment replaces the bytes that the
      // view points into.
      bytes = utf8::replace_invalid(std::string_view(bytes).substr(kUtf8Mark.size()));
      break;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      bytes = Utf16ToUtf8(
          Utf16Units(std::string_view(bytes).substr(2), encoding == TextEncoding::Utf16Be));
      break;
    case TextEncoding::Legacy:
      return legacy.ToUtf8InPlace(bytes, guessed_size);
  }
  return 0;
}

}  // namespace querlo::links
