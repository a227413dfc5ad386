#include "import/opensearch_source.h"

#include <string>
#include <utility>

#include "discover/opensearch.h"

namespace querlo::import {

SourceEntries ReadOpenSearchSource(std::string_view description, discover::XmlReader read_xml) {
  SourceEntries out;
  std::string refusal;
  auto engine = discover::ReadOpenSearch(description, read_xml, refusal);
  if (!engine) {
    out.refusal = refusal.empty() ? "The file is not an OpenSearch description." : refusal;
    return out;
  }
  // The category is the importer's to give: left blank, the rules name it.
  out.entries.push_back({std::move(engine->name),
                         {},
                         std::move(engine->url_template),
                         {},
                         std::move(engine->description)});
  return out;
}

}  // namespace querlo::import
