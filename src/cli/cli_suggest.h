// querlo-links suggest and check-suggest: what the bar's suggestion source answers for an
// engine and terms, and the traps of a Suggest.txt.
#pragma once

#include <iosfwd>

#include "links/link_text.h"
#include "platform/file_system.h"

namespace querlo::cli {

struct Options;

int Suggest(const Options& options, std::ostream& out, std::ostream& err, const FileSystem& files,
            const LegacyCodePage& legacy);
int CheckSuggest(const Options& options, std::ostream& out, std::ostream& err,
                 const FileSystem& files);

}  // namespace querlo::cli
