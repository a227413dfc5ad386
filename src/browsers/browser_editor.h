// The Browsers... editor of the Settings window: its rows (a prefix and a browser each), the
// browsers it offers, the engines whose prefixes it proposes, and the save of Browsers.txt.
// The Windows dialog only moves texts between its controls and this.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "browsers/browser_rules.h"
#include "browsers/installed_browsers.h"
#include "platform/careful_save.h"

namespace querlo {
class FileSystem;
class LegacyCodePage;
}  // namespace querlo

namespace querlo::browsers {

// An engine of the link file as the editor's drop-down lists it.
struct EngineEntry {
  std::string label;  // "Category: Name"
  std::string url_template;
};

// More engines than this are not offered.
constexpr std::size_t kMaxEditorEngines = 2000;

// Every engine line of a link file's decoded text, under the category line above it.
std::vector<EngineEntry> EnginesOfLinkText(std::string_view text);

// The prefix a rule for this engine starts with: the scheme, the host and the "/" after it
// ("https://work.example/"), which every engine of the site shares; the template up to its
// first placeholder when it has no host.
std::string ProposedPrefix(std::string_view url_template);

// The browsers to pick from: "default", then each browser installed that Querlo knows by name,
// followed by each of its profiles as "name:PROFILE".
std::vector<std::string> BrowserChoices(const BrowserRegistry& registry, const FileSystem& files);

struct EditorServices {
  const FileSystem& files;
  const FileSaver& saver;
  const LegacyCodePage& legacy;
  const BrowserRegistry& registry;
  std::string browsers_path;                 // Browsers.txt beside the program
  std::vector<BrowserRule>& rules_in_force;  // the bar's, replaced by a save
};

class BrowserEditor {
 public:
  explicit BrowserEditor(EditorServices services) : s_(std::move(services)) {}

  // The rules as the file holds them now.
  std::vector<BrowserRule> ReadRules() const;
  // The link file's engines; none when it cannot be read.
  std::vector<EngineEntry> Engines(const std::string& link_file) const;
  std::vector<std::string> Choices() const { return BrowserChoices(s_.registry, s_.files); }
  // Writes `rules` into the file as it is now, every other line kept, and puts them in force.
  SaveResult Save(const std::vector<BrowserRule>& rules);

 private:
  EditorServices s_;
};

// A row's text in the editor's list, and a rule from the two fields (none when the browser
// field is blank, or when the file could not keep the rule: a field holding "|||" or a line
// end, a prefix starting with #, which makes the line a comment).
std::string RuleRow(const BrowserRule& rule);
// What the editor's line says when a save failed.
std::string SaveFailureLine(const SaveResult& result);
// ...and when the fields make no rule.
constexpr const char* kNoRuleLine =
    "A rule needs a browser, and a prefix that does not start with #.";
std::optional<BrowserRule> RuleOfFields(std::string_view prefix, std::string_view browser);

}  // namespace querlo::browsers
