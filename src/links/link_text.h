// A link file's bytes as text: whatever encoding the user's editor chose, the reading rules see
// UTF-8, so "|||", "---", CR and LF are found as characters, never inside a longer character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace querlo {

// Text in the 8-bit (or double-byte) code page that the system used before UTF-8: what an
// older editor writes when it saves "ANSI".
class LegacyCodePage {
 public:
  virtual ~LegacyCodePage() = default;
  // The UTF-8 of `bytes`. A byte that is no character of the code page (or a character cut
  // off at the end) becomes U+FFFD, and the bytes after it still decode.
  virtual std::string ToUtf8(std::string_view bytes) const = 0;
  // The same, replacing `text`, and where the UTF-8 begins in it. Where the conversion can work
  // in place, a whole link file is not held twice; `guessed_size`, where it is not 0, is a size
  // the text may grow to there (the room it was read with). A conversion may go by it and spare
  // itself a count, the UTF-8 then beginning later; the text comes out right whatever it says.
  virtual std::size_t ToUtf8InPlace(std::string& text, std::size_t /*guessed_size*/) const {
    text = ToUtf8(text);
    return 0;
  }
  // False where the program's own texts are not UTF-8 (a Windows older than 10 version 1903
  // ignores the manifest's UTF-8 code page): link files are then read byte for byte, as before.
  virtual bool TextsAreUtf8() const { return true; }
  // The code page's bytes for the UTF-8 `text`, for a line added to a legacy link file; none
  // when the code page has no character for one of its characters, and `missing` then holds
  // the first of them (its UTF-8). Here: ASCII only, which every code page holds alike.
  virtual std::optional<std::string> FromUtf8(std::string_view text, std::string& missing) const;
  // The code page's number (1252, 932, ...), for a message; 0 where it is not known.
  virtual unsigned Number() const { return 0; }
};

namespace links {

// How a link file's bytes are encoded, told by its byte-order mark, or else by whether the
// bytes are valid UTF-8. Enough to decode them without looking through them again.
enum class TextEncoding {
  Utf8,
  Utf8Marked,        // with a byte-order mark, and valid after it
  Utf8MarkedBroken,  // with a byte-order mark, and broken sequences after it
  Utf16Le,
  Utf16Be,
  Legacy,
};
TextEncoding EncodingOf(std::string_view bytes);

// Turns a link file's bytes into UTF-8, in place:
//   - UTF-8 with a byte-order mark: the mark is dropped (broken sequences become U+FFFD);
//   - UTF-16 LE or BE with a byte-order mark: converted (lone surrogates become U+FFFD);
//   - UTF-8 without a mark: left as it is;
//   - anything else: legacy text, converted by `legacy`.
// Where `legacy` says the program's texts are not UTF-8, the bytes are left as they are.
void DecodeLinkText(std::string& bytes, const LegacyCodePage& legacy);
// The same for bytes whose encoding is already known (EncodingOf), so they are not looked
// through twice. Returns where the text begins in `bytes`: a byte-order mark before valid UTF-8
// is stepped over rather than dropped, which would move the whole file. `guessed_size` is
// passed on to the legacy conversion (LegacyCodePage::ToUtf8InPlace).
std::size_t DecodeLinkText(std::string& bytes, TextEncoding encoding, const LegacyCodePage& legacy,
                           std::size_t guessed_size = 0);

}  // namespace links
}  // namespace querlo
