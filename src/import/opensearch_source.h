// An OpenSearch description file as a source of an import: the one engine it describes, read
// by the program's OpenSearch reader (the one Add Engine uses) with the platform's XML parser.
#pragma once

#include <string_view>

#include "discover/xml_reader.h"
#include "import/import_entry.h"

namespace querlo::import {

SourceEntries ReadOpenSearchSource(std::string_view description, discover::XmlReader read_xml);

}  // namespace querlo::import
