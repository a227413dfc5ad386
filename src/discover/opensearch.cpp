/*
 * Reads an OpenSearch description into an engine whose addresses have the link file's form, with
 * |1| for the words. ReadOpenSearch checks size and root element, picks the Url for web pages and
 * converts its template with LinkTemplateOf; a failure in any of these steps refuses the
 * description. Name, description, suggestion address and image are optional and stay empty when
 * absent or unusable.
 */
#include "discover/opensearch.h"

#include <vector>

#include "discover/web_address.h"
#include "discover/xml_reader.h"
#include "platform/ascii_case.h"

namespace querlo::discover {

namespace {

std::string Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool IsGet(const XmlElement& url) {
  // An empty method counts as GET, the default for a search address.
  const std::string_view method = AttributeOf(url, "method");
  return method.empty() || EqualsIgnoringAsciiCase(method, "get");
}

// The Url of `type`: the GET one; `post_only` when there is only a POST one.
const XmlElement* UrlOf(const std::vector<XmlElement>& elements, std::string_view type,
                        bool& post_only) {
  post_only = false;
  for (const XmlElement& element : elements) {
    if (element.name != "Url" || element.depth != 1 ||
        !EqualsIgnoringAsciiCase(AttributeOf(element, "type"), type))
      continue;
    if (IsGet(element)) return &element;
    // The search goes on, as a GET address may follow; the flag has a meaning only when null is
    // returned.
    post_only = true;
  }
  return nullptr;
}

std::string ChildText(const std::vector<XmlElement>& elements, std::string_view name) {
  for (const XmlElement& element : elements)
    if (element.name == name && element.depth == 1) return Trim(element.text);
  return {};
}

}  // namespace

std::optional<std::string> LinkTemplateOf(std::string_view open_search, std::string& refusal) {
  std::string result;
  bool terms = false;
  // Copies the text and replaces each {name}: `?q={searchTerms}&p={startPage?}` becomes
  // `?q=|1|&p=`. A name ending in `?` is optional and is replaced by nothing, while an unknown one
  // without it is refused.
  for (std::size_t at = 0; at < open_search.size();) {
    if (open_search[at] != '{') {
      result += open_search[at++];
      continue;
    }
    const std::size_t close = open_search.find('}', at);
    if (close == std::string_view::npos) {
      refusal = "Its search address has a \u201C{\u201D without its \u201C}\u201D.";
      return std::nullopt;
    }
    const std::string_view name = open_search.substr(at + 1, close - at - 1);
    at = close + 1;
    if (name == "searchTerms") {
      result += "|1|";
      terms = true;
    } else if (name == "inputEncoding" || name == "outputEncoding") {
      result += "UTF-8";
    } else if (name.empty() || name.back() != '?') {
      refusal = "Its search address needs {" + std::string(name) + "}, which Querlo cannot fill.";
      return std::nullopt;
    }
  }
  if (!terms) {
    refusal = "Its search address has no place for the words ({searchTerms}).";
    return std::nullopt;
  }
  if (!IsWebAddress(result)) {
    refusal = "Its search address is no web address: " + result;
    return std::nullopt;
  }
  // Checked on the finished text, because dropping an optional parameter can join the dashes
  // around it: `-{a?}--` gives `---`, which would start the description in an engine's line.
  if (result.find_first_of("\r\n") != std::string::npos ||
      result.find("---") != std::string::npos) {
    refusal = "Its search address holds a line break or \u201C---\u201D: " + result;
    return std::nullopt;
  }
  return result;
}

std::optional<OpenSearchEngine> ReadOpenSearch(std::string_view bytes, XmlReader read_xml,
                                               std::string& refusal) {
  if (bytes.size() > kMostDescriptionBytes) {
    refusal = "Its OpenSearch description is larger than 256 KB.";
    return std::nullopt;
  }
  std::vector<XmlElement> elements;
  std::string error;
  if (!read_xml(bytes, elements, error)) {
    refusal = "Its OpenSearch description cannot be read: " + error + ".";
    return std::nullopt;
  }
  // The root is the first element. front() needs one to exist, so a read_xml that succeeds must
  // deliver at least one.
  if (elements.front().name != "OpenSearchDescription") {
    refusal = "This is no OpenSearch description.";
    return std::nullopt;
  }
  bool post_only = false;
  const XmlElement* html = UrlOf(elements, kOpenSearchHtml, post_only);
  if (html == nullptr) {
    refusal = post_only ? "The site searches only by POST, which an address cannot carry."
                        : "Its OpenSearch description has no search address for web pages.";
    return std::nullopt;
  }
  OpenSearchEngine engine;
  const auto url_template = LinkTemplateOf(AttributeOf(*html, "template"), refusal);
  if (!url_template) return std::nullopt;
  engine.url_template = *url_template;
  engine.name = ChildText(elements, "ShortName");
  engine.description = ChildText(elements, "Description");
  // A suggestion template that cannot be converted costs only the suggestions; its reason is kept
  // out of `refusal`, since the engine itself is still returned.
  std::string ignored;
  if (const XmlElement* suggest = UrlOf(elements, kOpenSearchSuggestions, post_only))
    engine.suggest_template =
        LinkTemplateOf(AttributeOf(*suggest, "template"), ignored).value_or("");
  const std::string image = ChildText(elements, "Image");
  // The image is later fetched without being resolved against a base, so a relative address is
  // dropped here.
  if (IsWebAddress(image)) engine.image = image;
  return engine;
}

}  // namespace querlo::discover
