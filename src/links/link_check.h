// The linter of link files: the traps of the format that a reader of the file would not see,
// each as a finding with the line it stands on (0 for the whole file).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace querlo::links {

struct Finding {
  std::size_t line;  // from 1; 0 for the whole file
  std::string kind;  // one word, such as "orphan-engine"
  std::string message;
};

// Takes each finding as it is found; the finding is valid during the call only.
using FindingSink = std::function<void(const Finding&)>;

// Every finding in the bytes of one link file, handed to `sink` as the check goes: sorted by
// line; findings of one line in the order of their kinds. The encoding is not looked at here.
// Nothing is kept for each line or each finding: a file of a million one-letter categories,
// each a finding or two, takes no more memory than a few lines; what it takes grows with the
// texts of the categories that differ.
void CheckLinkText(std::string_view bytes, const FindingSink& sink);
// The same findings, gathered: for files of few.
std::vector<Finding> CheckLinkText(std::string_view bytes);

// The finding for a file that is read in the legacy code page, to go with those above.
Finding LegacyEncodingFinding();

}  // namespace querlo::links
