#include "tray/term_blanks.h"

#include <utf8.h>

namespace querlo {

bool IsTermBlank(char32_t code) {
  switch (code) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case U'\u0085':
    case U'\u00A0':
    case U'\u2028':
    case U'\u2029':
    case U'\u3000':
      return true;
    default:
      return false;
  }
}

bool IsBlankTerms(std::string_view text) {
  if (!utf8::is_valid(text.begin(), text.end())) return false;
  for (auto it = text.begin(); it != text.end();)
    if (!IsTermBlank(utf8::unchecked::next(it))) return false;
  return true;
}

}  // namespace querlo
