// Legacy text converted with iconv: the Linux side of the legacy code page (querlo-links and
// the tests).
#pragma once

#include <iconv.h>

#include <memory>
#include <optional>

#include "links/link_text.h"
#include "links/single_byte_text.h"

namespace querlo {

class IconvCodePage : public LegacyCodePage {
 public:
  // The converter for Windows code page `number` (1252, 932, ...); null when iconv has none.
  static std::unique_ptr<IconvCodePage> Open(int number);
  ~IconvCodePage() override;
  IconvCodePage(const IconvCodePage&) = delete;
  IconvCodePage& operator=(const IconvCodePage&) = delete;

  std::string ToUtf8(std::string_view bytes) const override;
  std::size_t ToUtf8InPlace(std::string& text, std::size_t guessed_size) const override;
  std::optional<std::string> FromUtf8(std::string_view text, std::string& missing) const override;
  unsigned Number() const override { return number_; }

 private:
  IconvCodePage(iconv_t converter, int number);
  // The text through iconv, a character at a time.
  std::string Convert(std::string_view bytes) const;

  iconv_t converter_;
  unsigned number_;
  std::optional<links::SingleByteText> table_;  // for Windows-1252
};

}  // namespace querlo
