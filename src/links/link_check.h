// The linter of link files: the traps of the format that a reader of the file would not see,
// each as a finding with the line it stands on (0 for the whole file).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace querlo::links {

struct Finding {
  std::size_t line;  // from 1; 0 for the whole file
  std::string kind;  // one word, such as "orphan-engine"
  std::string message;
};

// Every finding in the bytes of one link file, sorted by line; findings of one line in the
// order of their kinds. The encoding is not looked at here.
std::vector<Finding> CheckLinkText(std::string_view bytes);

// The finding for a file that is read in the legacy code page, to go with those above.
Finding LegacyEncodingFinding();

}  // namespace querlo::links
