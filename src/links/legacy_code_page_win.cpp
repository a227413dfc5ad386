#include "links/legacy_code_page_win.h"

#include <windows.h>

#include "links/double_byte.h"
#include "platform/wide_text_win.h"

namespace querlo {

namespace {

constexpr unsigned kFallbackCodePage = 1252;
constexpr wchar_t kReplacement = 0xFFFD;

// The characters of `bytes` in code page `number`, or an empty text when some byte is no
// character of it.
std::wstring Strict(unsigned number, std::string_view bytes) {
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, bytes.data(), size, &wide[0], length);
  return wide;
}

// One character at a time (a lead byte and its trail byte together), so that each character
// that does not decode becomes one U+FFFD and the rest of the file still reads.
std::wstring CharacterByCharacter(unsigned number, std::string_view bytes) {
  std::wstring wide;
  for (std::size_t at = 0; at < bytes.size();) {
    const bool lead = IsDBCSLeadByteEx(number, static_cast<BYTE>(bytes[at])) != 0;
    std::size_t length = lead && at + 1 < bytes.size() ? 2 : 1;
    std::wstring character = Strict(number, bytes.substr(at, length));
    // A pair that does not decode is still one character when its second byte is of the
    // trail range; otherwise only the lead byte is lost and the next byte reads on its own.
    if (character.empty() && length == 2 &&
        !links::IsTrailByte(number, static_cast<unsigned char>(bytes[at + 1])))
      length = 1;
    wide += character.empty() ? std::wstring(1, kReplacement) : character;
    at += length;
  }
  return wide;
}

// Windows' own conversion: the whole text at once, or where something does not decode, a
// character at a time.
std::string Convert(unsigned number, std::string_view bytes) {
  if (bytes.empty()) return std::string();
  std::wstring wide = Strict(number, bytes);
  if (wide.empty()) wide = CharacterByCharacter(number, bytes);
  return Utf8FromWide(wide);
}

}  // namespace

Win32CodePage::Win32CodePage(unsigned number) : number_(number) {
  if (number_ == links::SingleByteText::kWindows1252)
    table_ = links::SingleByteText::Windows1252([number](unsigned char byte) {
      return Convert(number, std::string_view(reinterpret_cast<const char*>(&byte), 1));
    });
}

std::string Win32CodePage::ToUtf8(std::string_view bytes) const {
  return table_ ? table_->ToUtf8(bytes) : Convert(number_, bytes);
}

std::size_t Win32CodePage::ToUtf8InPlace(std::string& text, std::size_t guessed_size) const {
  if (table_) return table_->ToUtf8InPlace(text, guessed_size);
  text = Convert(number_, text);
  return 0;
}

// No best fit: a character the code page lacks is refused, not written as a look-alike or "?".
// The whole text at once; only a text that loses a character is gone through to name it.
std::optional<std::string> Win32CodePage::FromUtf8(std::string_view text,
                                                   std::string& missing) const {
  const std::wstring wide = WideFromUtf8(text);
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  BOOL lost = FALSE;
  const int length = WideCharToMultiByte(number_, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                         0, nullptr, &lost);
  if (length > 0 && !lost) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(number_, WC_NO_BEST_FIT_CHARS, wide.data(), size, &bytes[0], length,
                        nullptr, nullptr);
    return bytes;
  }
  missing.clear();
  for (std::size_t at = 0; at < wide.size();) {
    const std::size_t units = IS_HIGH_SURROGATE(wide[at]) && at + 1 < wide.size() ? 2 : 1;
    char out[8];
    lost = FALSE;
    const int one = WideCharToMultiByte(number_, WC_NO_BEST_FIT_CHARS, wide.data() + at,
                                        static_cast<int>(units), out, sizeof out, nullptr, &lost);
    if (one <= 0 || lost) {
      missing = Utf8FromWide(std::wstring_view(wide).substr(at, units));
      break;
    }
    at += units;
  }
  return std::nullopt;
}

unsigned Win32CodePage::SystemLegacyNumber() {
  DWORD number = 0;
  const int got =
      GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&number), sizeof number / sizeof(wchar_t));
  return got > 0 && number != CP_ACP && number != CP_UTF8 ? number : kFallbackCodePage;
}

bool Win32CodePage::TextsAreUtf8() const {
  return GetACP() == CP_UTF8;
}

}  // namespace querlo
