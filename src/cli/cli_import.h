// querlo-links import: engines from a shortcuts list, a browser's Web Data or an OpenSearch
// description, added to the link file by the rules of an import, in one write.
#pragma once

#include <iosfwd>

#include "cli/cli_options.h"
#include "links/link_text.h"
#include "platform/file_system.h"

namespace querlo::cli {

// 0 when done (whatever it added), 1 when refused (the reason on `err`).
int Import(const Options& options, std::ostream& out, std::ostream& err, const FileSystem& files,
           const LegacyCodePage& legacy);

}  // namespace querlo::cli
