// The import's way into the link file: the link file writer, which every writing of the file
// goes through, given all of an import's lines at once, so the file is read again and written
// once.
#pragma once

#include "import/import_sources.h"
#include "links/link_writer.h"

namespace querlo::import {

// `host` must outlive the writer.
AdditionsWriter LinkFileWriter(const links::LinkWriterHost& host);

}  // namespace querlo::import
