// querlo-links: the link reader and the URL builder for scripts and terminals. It takes the
// same steps as the bar (list the categories, pick one, list its engines, pick one, build)
// through the same code, with headless controls and message boxes on standard error.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace querlo {
class FileSystem;
}

namespace querlo::cli {

// Runs one command line (without the program name) and returns the exit status: 0 done,
// 1 a failure was reported or there is nothing to open, 2 a usage error.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::istream& in, bool interactive);
// The same, reading files through `files` (the tests count the readings).
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::istream& in, bool interactive, const FileSystem& files);

}  // namespace querlo::cli
