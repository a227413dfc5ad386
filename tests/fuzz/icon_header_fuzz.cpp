// Feeds arbitrary bytes and sizes through the icon header check that stands before every
// decoder, and checks what it hands on: no more than it was given (and a one-entry ICO's small
// header), itself passing the check again, as one image.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "icons/icon_header.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const int wanted = size > 0 ? 1 + data[0] % 64 : 16;
  const std::optional<std::string> chosen = querlo::icons::IconToDecode(bytes, wanted);
  Check(chosen.has_value() == querlo::icons::IconHeadersFit(bytes));
  if (!chosen) return 0;
  Check(chosen->size() <= bytes.size() + 22);
  // What was chosen is one image within the limits: checked again, it is handed on as it is.
  Check(querlo::icons::IconToDecode(*chosen, wanted) == chosen);
  return 0;
}
