/*
 * Supplies the lists the editor offers and turns its edited rules back into file text. Engines
 * decodes a link file and EnginesOfLinkText walks its lines, after which ProposedPrefix cuts a
 * picked template down to the start of a rule. RuleOfFields decides whether two typed fields make
 * a rule, and Save merges the rules into the file's present text. The rules in force change only
 * once that save has succeeded.
 */
#include "browsers/browser_editor.h"

#include <optional>

#include "browsers/browser_profiles.h"
#include "browsers/known_browsers.h"
#include "links/link_lines.h"
#include "links/link_reader.h"
#include "links/link_text.h"
#include "platform/file_system.h"

namespace querlo::browsers {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// CR and LF each end a line, so "a\r\nb" gives "a", an empty line and "b": the taker has to skip
// blanks. A line end at the very end of the text gives no further line.
template <class Take>
void ForEachLine(std::string_view text, Take take) {
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    take(text.substr(0, end));
    if (end == npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::vector<EngineEntry> EnginesOfLinkText(std::string_view text) {
  std::vector<EngineEntry> engines;
  // Stays in force from one heading to the next; engines above the first heading get their bare
  // name as the label.
  std::string category;
  ForEachLine(text, [&](std::string_view line) {
    if (engines.size() >= kMaxEditorEngines || links::IsBlank(line)) return;
    if (!links::IsEngineLine(line)) {
      category = std::string(links::Trim(line));
      return;
    }
    const links::EngineFields fields = links::SplitEngineLine(line);
    const std::string name(links::Trim(fields.name));
    engines.push_back(
        {category.empty() ? name : category + ": " + name, std::string(fields.url_template)});
  });
  return engines;
}

std::string ProposedPrefix(std::string_view url_template) {
  const std::size_t scheme = url_template.find("://");
  if (scheme != npos) {
    const std::size_t slash = url_template.find('/', scheme + 3);
    if (slash != npos) return std::string(url_template.substr(0, slash + 1));
  }
  return std::string(url_template.substr(0, url_template.find('|')));
}

std::vector<std::string> BrowserChoices(const BrowserRegistry& registry, const FileSystem& files) {
  std::vector<std::string> choices = {"default"};
  const UserFolders folders = registry.Folders();
  for (const InstalledBrowser& installed : registry.Installed()) {
    const KnownBrowser* known = KnownBrowserOf(installed);
    if (known == nullptr) continue;
    const std::string name(known->name);
    choices.push_back(name);
    for (const BrowserProfile& profile : ProfilesOf(*known, files, folders))
      choices.push_back(name + ":" + profile.name);
  }
  return choices;
}

std::vector<BrowserRule> BrowserEditor::ReadRules() const {
  return LoadBrowserRules(s_.files, s_.browsers_path);
}

std::vector<EngineEntry> BrowserEditor::Engines(const std::string& link_file) const {
  std::string text;
  if (s_.files.Read(link_file, kMaxLinkFileBytes, text) != ReadResult::Done) return {};
  links::DecodeLinkText(text, s_.legacy);
  return EnginesOfLinkText(text);
}

// Read again just before the write: an edit made in Notepad meanwhile is kept, only the rule
// lines change.
SaveResult BrowserEditor::Save(const std::vector<BrowserRule>& rules) {
  std::string text;
  const ReadResult read = s_.files.Read(s_.browsers_path, kMaxBrowsersFileBytes, text);
  if (read == ReadResult::TooLarge)
    return {SaveFailure::Failed, "the file is larger than 1 MiB, which Querlo does not read"};
  // A failed read is let through when no file exists, so that a first save can go ahead. If the
  // file is there, saving without its text would lose the lines that are not rules.
  if (read != ReadResult::Done && s_.files.Exists(s_.browsers_path))
    return {SaveFailure::Failed, "the file could not be read"};
  const SaveResult saved = s_.saver.Save(s_.browsers_path, ReplaceBrowserRules(text, rules));
  if (saved.Saved()) s_.rules_in_force = rules;
  return saved;
}

// The tab parts the two columns of the editor's list, which sets a tab stop for it.
std::string RuleRow(const BrowserRule& rule) {
  return (rule.prefix.empty() ? std::string("(every engine)") : rule.prefix) + "\t" + rule.browser;
}

std::string SaveFailureLine(const SaveResult& result) {
  std::string why;
  switch (result.failure) {
    case SaveFailure::None:
      return {};
    case SaveFailure::ReadOnly:
      why = "the file or its folder is read-only";
      break;
    case SaveFailure::DiskFull:
      why = "the disk is full";
      break;
    case SaveFailure::FolderGone:
      why = "its folder is gone";
      break;
    case SaveFailure::InUse:
      why = "another program holds it open";
      break;
    case SaveFailure::Failed:
      // The detail holds, among others, the reasons Save gives when it stops before writing.
      why = result.detail.empty() ? "it could not be written" : result.detail;
      break;
  }
  return std::string(kBrowsersFileName) + " was not saved: " + why + ".";
}

// Trimming comes first, so a "#" behind blanks is caught too. An empty prefix is accepted and
// stands for every engine; an empty browser is not.
std::optional<BrowserRule> RuleOfFields(std::string_view prefix, std::string_view browser) {
  prefix = TrimBlanks(prefix);
  browser = TrimBlanks(browser);
  // A line that starts with # is a comment, whatever follows.
  if (browser.empty() || (!prefix.empty() && prefix[0] == '#')) return std::nullopt;
  for (const std::string_view field : {prefix, browser})
    if (field.find("|||") != npos || field.find_first_of("\r\n") != npos) return std::nullopt;
  return BrowserRule{std::string(prefix), std::string(browser)};
}

}  // namespace querlo::browsers
