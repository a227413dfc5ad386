// querlo-links icons: each engine's host and where its icon comes from, the user's own file,
// the cache, or the network; with --fetch, the cache is filled first, once for each host.
#pragma once

#include <iosfwd>

#include "links/link_reader.h"

namespace querlo::cli {

struct Options;

int Icons(LinkHost& host, const Options& options, std::ostream& out, std::ostream& err);

}  // namespace querlo::cli
