// Which browser opens which engine: the user's Browsers.txt beside the program, PREFIX|||BROWSER
// a line, read as Suggest.txt is read. BROWSER is what browser_launch.h takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace querlo {
class FileSystem;
}

namespace querlo::browsers {

constexpr const char* kBrowsersFileName = "Browsers.txt";
// A longer Browsers.txt is not read: every engine opens in the default browser.
constexpr std::uint64_t kMaxBrowsersFileBytes = 1024 * 1024;

struct BrowserRule {
  std::string prefix;   // compared with the start of an engine's URL template, as written
  std::string browser;  // BROWSER
  bool operator==(const BrowserRule& other) const {
    return prefix == other.prefix && browser == other.browser;
  }
};

// The rules in file order, with the rules of Suggest.txt: any line end, a byte-order mark
// skipped, blank lines, # lines and lines without ||| left out, blanks at both ends dropped.
std::vector<BrowserRule> ReadBrowsersText(std::string_view text);

// The rules of the file at `path`; none when it is missing, unreadable or too large.
std::vector<BrowserRule> LoadBrowserRules(const FileSystem& files, const std::string& path);

// The BROWSER of the longest prefix that `url_template` starts with (an empty prefix matches
// every template); on a tie the earlier line. None: no rule matches.
std::optional<std::string> BrowserFor(const std::vector<BrowserRule>& rules,
                                      std::string_view url_template);

// `text` (the file as it is, or empty) with its rules replaced by `rules`: each rule line in
// its place takes the next of `rules`, what is left over is appended, and rule lines beyond
// them are dropped. Every other line stays as it was, and so do the line ends.
std::string ReplaceBrowserRules(std::string_view text, const std::vector<BrowserRule>& rules);

}  // namespace querlo::browsers
