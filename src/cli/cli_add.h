// querlo-links add and discover: one engine written into a link file, and the engine the Add
// Engine dialog would propose for an address. Both through the program's own core
// (discover/engine_proposal.h), so they decide as the dialog does.
#pragma once

#include <iosfwd>

#include "links/link_text.h"
#include "platform/file_system.h"

namespace querlo::cli {

struct Options;

int AddEngine(const Options& options, std::ostream& out, std::ostream& err, const FileSystem& files,
              const LegacyCodePage& legacy);
int DiscoverEngine(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace querlo::cli
