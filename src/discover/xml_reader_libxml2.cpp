// ReadXml through libxml2's pull reader, for querlo-links and the tests on Linux. Kept out of
// querlo_core: the portable core links nothing but the standard library.
#include <libxml/xmlreader.h>

#include <memory>

#include "discover/xml_reader.h"

namespace querlo::discover {

namespace {

// Copies at once, because the reader owns the strings it hands out. Null becomes an empty string.
std::string Text(const xmlChar* text) {
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Nothing from the network, no DTD loaded, no entity substituted, and a DOCTYPE ends the
// reading the moment the reader meets it.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Adds the reader's current element to `elements` and, if it can have content, its index to
// `open`. Indexes are kept rather than pointers because `elements` may move as it grows. False
// means the element limit is reached.
bool ReadElement(xmlTextReaderPtr reader, std::vector<XmlElement>& elements,
                 std::vector<std::size_t>& open) {
  XmlElement element;
  element.name = Text(xmlTextReaderConstLocalName(reader));
  element.depth = xmlTextReaderDepth(reader);
  // Asked, like the depth, before the walk over the attributes, while the reader still stands on
  // the element.
  const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
  while (xmlTextReaderMoveToNextAttribute(reader) == 1)
    element.attributes.emplace_back(Text(xmlTextReaderConstLocalName(reader)),
                                    Text(xmlTextReaderConstValue(reader)));
  xmlTextReaderMoveToElement(reader);
  if (elements.size() >= kMostXmlElements) return false;
  elements.push_back(std::move(element));
  // An empty element such as <a/> gets no end event, so on the stack it would stay open and
  // collect text that belongs to its parent.
  if (!empty) open.push_back(elements.size() - 1);
  return true;
}

}  // namespace

bool ReadXml(std::string_view bytes, std::vector<XmlElement>& elements, std::string& error) {
  elements.clear();
  if (HoldsDoctype(bytes)) {
    error = "it declares a document type, which Querlo does not read";
    return false;
  }
  // Owned by the pointer, so every return below frees the reader.
  const std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(
      xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, kOptions),
      xmlFreeTextReader);
  if (!reader) {
    error = "it could not be read";
    return false;
  }
  // The elements now open, innermost last. In <a>x<b>y</b>z</a> the text "y" goes to b, and a ends
  // with "xz".
  std::vector<std::size_t> open;
  int step = 0;
  while ((step = xmlTextReaderRead(reader.get())) == 1) {
    switch (xmlTextReaderNodeType(reader.get())) {
      // A second guard behind HoldsDoctype, for a declaration written in an encoding its byte
      // search does not cover.
      case XML_READER_TYPE_DOCUMENT_TYPE:
        error = "it declares a document type, which Querlo does not read";
        elements.clear();
        return false;
      case XML_READER_TYPE_ELEMENT:
        if (!ReadElement(reader.get(), elements, open)) {
          error = "it holds too many elements";
          elements.clear();
          return false;
        }
        break;
      case XML_READER_TYPE_END_ELEMENT:
        if (!open.empty()) open.pop_back();
        break;
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        if (!open.empty())
          elements[open.back()].text += Text(xmlTextReaderConstValue(reader.get()));
        break;
      default:
        break;
    }
  }
  // The reader gives 0 at a proper end and a negative number on an error. Elements gathered before
  // an error are dropped, so a caller gets the whole document or nothing.
  if (step != 0 || elements.empty()) {
    error = "it is no well-formed XML";
    elements.clear();
    return false;
  }
  return true;
}

}  // namespace querlo::discover
