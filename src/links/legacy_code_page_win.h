// Legacy text converted by Windows itself, in the code page the system's locale names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "links/link_text.h"
#include "links/single_byte_text.h"

namespace querlo {

class Win32CodePage : public LegacyCodePage {
 public:
  explicit Win32CodePage(unsigned number);

  // The ANSI code page of the system's locale: the one the program's ...A calls would use
  // without the UTF-8 manifest. GetACP cannot tell it: with the manifest it answers 65001.
  // A locale that has no ANSI code page (Unicode-only locales) gives 1252.
  static unsigned SystemLegacyNumber();

  std::string ToUtf8(std::string_view bytes) const override;
  std::size_t ToUtf8InPlace(std::string& text, std::size_t guessed_size) const override;
  std::optional<std::string> FromUtf8(std::string_view text, std::string& missing) const override;
  unsigned Number() const override { return number_; }
  // True when Windows honours the manifest's UTF-8 code page.
  bool TextsAreUtf8() const override;

 private:
  unsigned number_;
  std::optional<links::SingleByteText> table_;  // for Windows-1252
};

}  // namespace querlo
