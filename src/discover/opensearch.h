// An OpenSearch description (OpenSearch 1.1) read into an engine: its name, description,
// search template, suggestion address and image. Read with the platform's XML parser
// (xml_reader.h), handed in; DTDs refused.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "discover/xml_reader.h"

namespace querlo::discover {

// A longer description is not read: a real one is a few kilobytes.
constexpr std::size_t kMostDescriptionBytes = 256 * 1024;

constexpr std::string_view kOpenSearchHtml = "text/html";
constexpr std::string_view kOpenSearchSuggestions = "application/x-suggestions+json";

struct OpenSearchEngine {
  std::string name;              // ShortName
  std::string description;       // Description
  std::string url_template;      // the GET text/html Url, with |1| for the terms
  std::string suggest_template;  // the GET suggestions Url with |1|; empty when none
  std::string image;             // the first Image's address; empty when none
};

// The engine, or none with `refusal` for a person: malformed XML, a DTD, no text/html Url,
// only a POST one, a template with a parameter Querlo cannot fill.
std::optional<OpenSearchEngine> ReadOpenSearch(std::string_view bytes, XmlReader read_xml,
                                               std::string& refusal);

// An OpenSearch template as a link file's: {searchTerms} becomes |1|, {inputEncoding} and
// {outputEncoding} UTF-8, an optional parameter ({name?}) goes; any other parameter is refused,
// naming it. Also refused: a template that is no web address, has no {searchTerms}, or holds a
// line break or "---" (which would end the template in a link file).
std::optional<std::string> LinkTemplateOf(std::string_view open_search, std::string& refusal);

}  // namespace querlo::discover
