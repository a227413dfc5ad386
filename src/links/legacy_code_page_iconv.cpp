#include "links/legacy_code_page_iconv.h"

#include <utf8.h>

#include <cerrno>
#include <string>

#include "links/double_byte.h"

namespace querlo {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

}  // namespace

std::unique_ptr<IconvCodePage> IconvCodePage::Open(int number) {
  if (number <= 0) return nullptr;
  // glibc knows most Windows code pages as CPnnnn; a few only as WINDOWS-nnnn.
  for (const char* prefix : {"CP", "WINDOWS-"}) {
    const iconv_t converter = iconv_open("UTF-8", (prefix + std::to_string(number)).c_str());
    if (converter != kNoConverter)
      return std::unique_ptr<IconvCodePage>(new IconvCodePage(converter, number));
  }
  return nullptr;
}

IconvCodePage::IconvCodePage(iconv_t converter, int number)
    : converter_(converter), number_(static_cast<unsigned>(number)) {
  if (number_ == links::SingleByteText::kWindows1252)
    table_ = links::SingleByteText::Windows1252(
        [this](unsigned char byte) { return Convert(std::string(1, static_cast<char>(byte))); });
}

IconvCodePage::~IconvCodePage() {
  iconv_close(converter_);
}

std::string IconvCodePage::ToUtf8(std::string_view bytes) const {
  return table_ ? table_->ToUtf8(bytes) : Convert(bytes);
}

std::size_t IconvCodePage::ToUtf8InPlace(std::string& text, std::size_t guessed_size) const {
  if (table_) return table_->ToUtf8InPlace(text, guessed_size);
  text = Convert(text);
  return 0;
}

// The other way, with a converter of its own: made only when a line is added, and no
// transliteration, so a character the code page lacks is refused rather than written as "?".
std::optional<std::string> IconvCodePage::FromUtf8(std::string_view text,
                                                   std::string& missing) const {
  const iconv_t back = iconv_open(("CP" + std::to_string(number_)).c_str(), "UTF-8");
  if (back == kNoConverter) return LegacyCodePage::FromUtf8(text, missing);
  std::string bytes;
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  bool refused = false;
  while (in_left > 0) {
    char chunk[4096];
    char* out = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t done = iconv(back, &in, &in_left, &out, &out_left);
    bytes.append(chunk, static_cast<std::size_t>(out - chunk));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    refused = true;
    break;
  }
  iconv_close(back);
  if (!refused) return bytes;
  auto end = text.begin() + (in - text.data());
  const auto begin = end;
  if (utf8::internal::validate_next(end, text.end()) != utf8::internal::UTF8_OK) end = begin + 1;
  missing.assign(begin, end);
  return std::nullopt;
}

std::string IconvCodePage::Convert(std::string_view bytes) const {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 2);
  iconv(converter_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; it does not write there
  std::size_t in_left = bytes.size();
  char chunk[4096];
  while (in_left > 0) {
    char* out = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t done = iconv(converter_, &in, &in_left, &out, &out_left);
    text.append(chunk, static_cast<std::size_t>(out - chunk));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ: no character of the code page; EINVAL: a character cut off at the end. Either
    // way one character is shown as U+FFFD and the conversion goes on after it: a lead byte
    // and a byte of the trail range are one, even unassigned; any other byte is one alone.
    const std::size_t length =
        in_left >= 2 && links::IsLeadByte(number_, static_cast<unsigned char>(in[0])) &&
                links::IsTrailByte(number_, static_cast<unsigned char>(in[1]))
            ? 2
            : 1;
    text += kReplacement;
    in += length;
    in_left -= length;
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
  }
  return text;
}

}  // namespace querlo
