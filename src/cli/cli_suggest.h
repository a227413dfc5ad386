// querlo-links suggest and check-suggest: what the bar's suggestion source answers for an
// engine and terms, and the traps of a Suggest.txt.
#pragma once

#include <iosfwd>

#include "links/link_text.h"

namespace querlo::cli {

struct Options;

int Suggest(const Options& options, std::ostream& out, std::ostream& err,
            const LegacyCodePage& legacy);
int CheckSuggest(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace querlo::cli
