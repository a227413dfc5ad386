// querlo-links browsers and browser: the browsers installed with their profiles, as Settings
// offers them, and the command line GO would start for one engine.
#pragma once

#include <iosfwd>

#include "cli/cli_session.h"

namespace querlo::cli {

// Each browser installed: its registered name, a tab, its program; then each of its profiles on
// a line of its own: a tab, the profile's name, a tab, its folder. Or one JSON document.
int Browsers(const Options& options, std::ostream& out, const FileSystem& files);

// The command line that GO starts for the picked engine and TERMS; for the default browser,
// "(default browser)", a blank and the address. Why a named browser is not used goes to
// standard error, as the label says it.
int Browser(Session& s, const Options& options, std::ostream& out);

}  // namespace querlo::cli
