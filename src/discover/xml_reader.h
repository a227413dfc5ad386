// A whole XML document read into a flat list of its elements, by the platform's own parser:
// XmlLite, Windows' own, in the program (xml_reader_win.cpp); libxml2 in querlo-links and the
// tests on Linux (xml_reader_libxml2.cpp). Only what an OpenSearch description needs.
//
// A document type declaration is refused before and by the parser, so no entity is ever
// declared, and an entity bomb costs nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace querlo::discover {

// More elements than this and the document is refused: an OpenSearch description has a dozen.
constexpr std::size_t kMostXmlElements = 4096;

struct XmlElement {
  std::string name;  // the local name, without a namespace prefix
  std::vector<std::pair<std::string, std::string>> attributes;  // local names, values decoded
  std::string text;  // its own text and CDATA, not its children's
  int depth = 0;     // the root is 0
};

// Reads `bytes` (UTF-8 or UTF-16, as the document declares). False, with `error` for a person,
// for malformed XML, a DTD, or too many elements; `elements` is then empty.
// The platform's own; the core is handed it as an XmlReader, so it links no parser itself.
bool ReadXml(std::string_view bytes, std::vector<XmlElement>& elements, std::string& error);
using XmlReader = bool (*)(std::string_view bytes, std::vector<XmlElement>& elements,
                           std::string& error);

// True when the bytes hold a document type declaration, in UTF-8 or UTF-16: refused before
// any parser sees them.
bool HoldsDoctype(std::string_view bytes);

// The value of an attribute, or empty.
std::string_view AttributeOf(const XmlElement& element, std::string_view name);

}  // namespace querlo::discover
