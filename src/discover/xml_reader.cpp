#include "discover/xml_reader.h"

namespace querlo::discover {

bool HoldsDoctype(std::string_view bytes) {
  if (bytes.find("<!DOCTYPE") != std::string_view::npos) return true;
  // UTF-16 either way round: the marker's letters with a zero byte between them.
  const std::string_view marker = "<!DOCTYPE";
  std::string wide;
  for (const char c : marker) {
    wide += c;
    wide += '\0';
  }
  wide.pop_back();
  return bytes.find(wide) != std::string_view::npos;
}

std::string_view AttributeOf(const XmlElement& element, std::string_view name) {
  for (const auto& [key, value] : element.attributes)
    if (key == name) return value;
  return {};
}

}  // namespace querlo::discover
