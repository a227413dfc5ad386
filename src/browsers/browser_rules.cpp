/*
 * Reads the rules that give an engine its browser, picks the one for a URL template, and writes
 * changed rules back into the user's text. ReadBrowsersText is the only judge of what a rule is:
 * LoadBrowserRules applies it to a whole file, ReplaceBrowserRules to one line at a time. That way
 * a line treated as a rule on reading is also treated as one on writing, and the user's comments
 * and blank lines survive.
 */
#include "browsers/browser_rules.h"

#include "platform/file_system.h"
#include "suggest/suggest_table.h"

namespace querlo::browsers {

namespace {

constexpr std::string_view kSeparator = "|||";

std::string RuleLine(const BrowserRule& rule) {
  return rule.prefix + std::string(kSeparator) + rule.browser;
}

// The line end the file uses first; CR LF, as Notepad writes, for a file without one.
std::string_view LineEndOf(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return "\r\n";
  if (text[end] == '\n') return "\n";
  return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

}  // namespace

// One reader for both files, so that they never come to differ in a rule.
std::vector<BrowserRule> ReadBrowsersText(std::string_view text) {
  std::vector<BrowserRule> rules;
  for (suggest::SuggestEntry& entry : suggest::ReadSuggestText(text))
    rules.push_back({std::move(entry.prefix), std::move(entry.address)});
  return rules;
}

std::vector<BrowserRule> LoadBrowserRules(const FileSystem& files, const std::string& path) {
  std::string text;
  if (files.Read(path, kMaxBrowsersFileBytes, text) != ReadResult::Done) return {};
  return ReadBrowsersText(text);
}

std::optional<std::string> BrowserFor(const std::vector<BrowserRule>& rules,
                                      std::string_view url_template) {
  // Points into `rules`; the browser is copied before returning.
  const BrowserRule* best = nullptr;
  for (const BrowserRule& rule : rules) {
    // substr stops at the end of the template, so a longer prefix simply fails to match. Letter
    // case counts.
    if (url_template.substr(0, rule.prefix.size()) != rule.prefix) continue;
    if (best == nullptr || rule.prefix.size() > best->prefix.size()) best = &rule;
  }
  if (best == nullptr) return std::nullopt;
  return best->browser;
}

std::string ReplaceBrowserRules(std::string_view text, const std::vector<BrowserRule>& rules) {
  // Taken before the loop, which uses `text` up.
  const std::string_view line_end = LineEndOf(text);
  std::string written;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    written = text.substr(0, 3);
    text.remove_prefix(3);
  }
  std::size_t next = 0;
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    // `end` moves past the line end, two characters for CR LF and one otherwise, so that the
    // ending can be copied exactly.
    if (end != std::string_view::npos)
      end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
    const std::string_view ending = end == std::string_view::npos
                                        ? std::string_view()
                                        : text.substr(line.size(), end - line.size());
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    const std::vector<BrowserRule> rule = ReadBrowsersText(line);
    // Rule lines A, B, C with the new rules A, X: A keeps its line, B's line becomes X, and C
    // matches neither branch, so it goes together with its line end.
    if (rule.empty()) {
      written.append(line).append(ending);
    } else if (next < rules.size()) {
      // A rule that stays keeps the line as the user wrote it, blanks and all.
      const bool same = rule.front() == rules[next];
      written.append(same ? std::string(line) : RuleLine(rules[next]));
      // A last line without an end gets one, since further rules may follow it.
      written.append(ending.empty() ? line_end : ending);
      ++next;
    }
  }
  for (; next < rules.size(); ++next) {
    // Keeps the first appended rule from running on from an unfinished last line.
    if (!written.empty() && written.back() != '\n' && written.back() != '\r')
      written.append(line_end);
    written.append(RuleLine(rules[next])).append(line_end);
  }
  return written;
}

}  // namespace querlo::browsers
