// querlo-links urls: the addresses that a whole-category search in the bar opens, in the order
// it opens them.
#pragma once

#include <iosfwd>

#include "cli/cli_session.h"

namespace querlo::cli {

// One address a line, or one JSON list. The category is the one a known `!key` word in the
// terms names, else the one picked with --category or --category-at.
int Urls(Session& s, const Options& options, std::ostream& out);

}  // namespace querlo::cli
