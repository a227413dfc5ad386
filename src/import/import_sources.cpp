/*
 * Carries an import from the choice of a source to the text shown at its end. RunImport reads the
 * source through the reader of its kind, then the link file, plans the additions from both and
 * hands them to the writer. The first step that gives a refusal text ends the run, and an empty
 * text means that the step went well. BrowserHomes and OfferedSources come before it to build the
 * choices; SummaryText comes after it and turns the outcome into text.
 */
#include "import/import_sources.h"

#include <utility>

#include "browsers/browser_profiles.h"
#include "discover/opensearch.h"
#include "links/link_lines.h"
#include "links/link_reader.h"

namespace querlo::import {

namespace {

constexpr std::size_t kEnginesNamed = 10;

struct BrowserPlace {
  const char* browser;
  const char* windows;  // under %LOCALAPPDATA%
  const char* linux;    // under $XDG_CONFIG_HOME
};
constexpr BrowserPlace kBrowsers[] = {
    {"Chrome", "Google\\Chrome\\User Data", "google-chrome"},
    {"Edge", "Microsoft\\Edge\\User Data", "microsoft-edge"},
    {"Brave", "BraveSoftware\\Brave-Browser\\User Data", "BraveSoftware/Brave-Browser"},
    {"Vivaldi", "Vivaldi\\User Data", "vivaldi"},
};

SourceEntries Refused(std::string why) {
  SourceEntries out;
  out.refusal = std::move(why);
  return out;
}

SourceEntries ReadFileSource(const ImportSource& source, const ImportServices& services) {
  std::string bytes;
  const std::uint64_t most =
      source.kind == SourceKind::kOpenSearch ? discover::kMostDescriptionBytes : kMostSourceBytes;
  const ReadResult read = services.files.Read(source.path, most, bytes);
  if (read == ReadResult::TooLarge)
    return Refused("The file is larger than a source of engines could be.");
  if (read != ReadResult::Done) return Refused("The file could not be read.");
  if (source.kind == SourceKind::kShortcuts) return ReadShortcutList(bytes);
  if (!services.opensearch) return Refused("OpenSearch descriptions cannot be read here.");
  SourceEntries out = services.opensearch(bytes);
  // An empty category keeps the ones the reader gave. A shortcuts list has returned by now, so its
  // entries keep theirs in any case.
  if (!source.category.empty())
    for (ImportEntry& entry : out.entries) entry.category = source.category;
  return out;
}

SourceEntries ReadSource(const ImportSource& source, const ImportServices& services) {
  if (source.path.empty()) return Refused("No file was chosen.");
  if (source.kind == SourceKind::kBrowser)
    return ReadBrowserEngines(services.files, source.path, services.database, source.category);
  return ReadFileSource(source, services);
}

// The link file's text as the bar reads it, or why it cannot be read.
std::string ReadLinkText(const std::string& link_file, const ImportServices& services,
                         std::string& text) {
  const ReadResult read = services.files.Read(link_file, kMaxLinkFileBytes, text);
  if (read != ReadResult::Done) return UnreadText(read);
  const std::size_t start =
      links::DecodeLinkText(text, links::EncodingOf(text), services.legacy, 0);
  // Whatever lies before the returned offset would otherwise count as part of the first line, and
  // a category there would no longer match its name.
  text.erase(0, start);
  return {};
}

const char* SkipText(Skip reason) {
  switch (reason) {
    case Skip::kNoPlaceholder:
      return "with no place for the search terms";
    case Skip::kNotWebAddress:
      return "whose address is not a web address";
    case Skip::kMarkerText:
      return "holding \"|||\", \"---\" or a line break";
    case Skip::kOtherParameter:
      return "needing a parameter that Querlo cannot fill";
    case Skip::kTooLong:
      return "too long for a line of the link file";
    case Skip::kAlreadyThere:
      return "in the link file already";
    case Skip::kUnreadable:
      return "not of the file's form";
  }
  return "";
}

std::string Engines(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " engine" : " engines");
}

// Expects at least one engine. Twelve lines, nine under "Work" and three in a new "Misc", give
// "Added 12 engines: 9 under "Work", 3 under the new category "Misc"." and then ten names and "
// and 2 more", as the limit on names runs across the categories together.
std::string AddedText(const ImportPlan& plan) {
  std::string text = "Added " + Engines(plan.engines) + ":";
  std::vector<std::string> names;
  for (std::size_t i = 0; i < plan.additions.size(); ++i) {
    const CategoryAddition& addition = plan.additions[i];
    text += (i == 0 ? " " : ", ") + std::to_string(addition.lines.size()) + " under " +
            (addition.new_category ? "the new category \"" : "\"") + addition.category + "\"";
    for (const std::string& line : addition.lines)
      if (names.size() < kEnginesNamed) names.emplace_back(links::SplitEngineLine(line).name);
  }
  text += ".\r\n";
  for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
  if (plan.engines > names.size())
    text += " and " + std::to_string(plan.engines - names.size()) + " more";
  return text + ".";
}

std::string SkippedText(const SkipCounts& skipped) {
  std::string text = "Skipped " + std::to_string(skipped.Total()) + ":";
  bool first = true;
  // Walks the enum by number, so the reasons must run from 0 without gaps and kSkipKinds must grow
  // with them; SkipCounts indexes its array the same way.
  for (std::size_t i = 0; i < kSkipKinds; ++i) {
    const Skip reason = static_cast<Skip>(i);
    if (skipped.Of(reason) == 0) continue;
    text += (first ? " " : ", ") + std::to_string(skipped.Of(reason)) + " " + SkipText(reason);
    first = false;
  }
  return text + ".";
}

// These engines were added, only without their keyword, so they are counted apart from the skipped
// ones.
std::string KeywordsText(const ImportPlan& plan) {
  std::string text;
  if (plan.keywords_owned > 0)
    text += std::to_string(plan.keywords_owned) +
            (plan.keywords_owned == 1 ? " keyword was" : " keywords were") +
            " left off: another engine has it.";
  if (plan.keywords_invalid > 0)
    text += (text.empty() ? "" : "\r\n") + std::to_string(plan.keywords_invalid) +
            (plan.keywords_invalid == 1 ? " trigger was" : " triggers were") +
            " left off: not a keyword Querlo can read.";
  return text;
}

}  // namespace

std::vector<BrowserHome> BrowserHomes(std::string_view base, bool windows) {
  std::vector<BrowserHome> homes;
  if (base.empty()) return homes;
  for (const BrowserPlace& place : kBrowsers)
    homes.push_back(
        {place.browser, browsers::JoinPath(base, windows ? place.windows : place.linux)});
  return homes;
}

std::vector<ImportSource> OfferedSources(const FileSystem& files, const KeywordDatabase& database,
                                         const std::vector<BrowserHome>& homes) {
  std::vector<ImportSource> sources;
  sources.push_back({SourceKind::kShortcuts, "A list of search shortcuts", {}, {}});
  if (database.Available()) {
    for (const BrowserHome& home : homes) {
      for (const browsers::BrowserProfile& profile :
           browsers::ChromiumProfiles(files, home.folder)) {
        std::string path =
            browsers::JoinPath(browsers::JoinPath(home.folder, profile.folder), "Web Data");
        if (!files.Exists(path)) continue;
        std::string label = home.browser + ": " + profile.name;
        // The label doubles as the category, so a profile's engines land under a name such as
        // "Chrome: Work". `path` can be moved, but `label` is needed twice and is copied.
        sources.push_back({SourceKind::kBrowser, label, std::move(path), label});
      }
    }
  }
  sources.push_back({SourceKind::kOpenSearch, "An OpenSearch description file", {}, {}});
  return sources;
}

std::string FileFilter(SourceKind kind) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NULs, where a conversion from a plain literal would stop at
  // the first. The string's own terminator after the last "\0" gives the double NUL that ends the
  // list.
  switch (kind) {
    case SourceKind::kShortcuts:
      return "Search shortcuts (*.json, *.js)\0*.json;*.js\0All files\0*.*\0"s;
    case SourceKind::kOpenSearch:
      return "OpenSearch descriptions (*.xml)\0*.xml\0All files\0*.*\0"s;
    case SourceKind::kBrowser:
      break;
  }
  return "All files\0*.*\0"s;
}

bool GuessKind(std::string_view bytes, SourceKind& kind) {
  // The length is given because the sixteenth byte is a NUL, which the view would leave out if it
  // measured the literal itself.
  static constexpr std::string_view kSqliteHeader("SQLite format 3\0", 16);
  if (bytes.substr(0, kSqliteHeader.size()) == kSqliteHeader) {
    kind = SourceKind::kBrowser;
    return true;
  }
  if (LooksLikeShortcutList(bytes)) {
    kind = SourceKind::kShortcuts;
    return true;
  }
  // A UTF-8 byte order mark would hide the "<" from the test below. That test comes last as the
  // loosest, since any text starting with "<" passes; when it fails too, `kind` is left as it was.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && bytes[first] == '<') {
    kind = SourceKind::kOpenSearch;
    return true;
  }
  return false;
}

ImportOutcome RunImport(const ImportSource& source, const std::string& link_file,
                        const ImportServices& services, const ImportProgress& progress) {
  // The result starts as kRefused, so the early returns for a refusal need only set its text.
  ImportOutcome outcome;
  SourceEntries entries = ReadSource(source, services);
  if (!entries.refusal.empty()) {
    outcome.refusal = std::move(entries.refusal);
    return outcome;
  }
  std::string text;
  outcome.refusal = ReadLinkText(link_file, services, text);
  if (!outcome.refusal.empty()) return outcome;
  // The planner looks at the flag only every 256 entries: with 100 entries, just once at the
  // start. The second look catches a cancel set since then; past this point the write goes ahead.
  if (PlanImport(text, entries.entries, outcome.plan, progress) == PlanResult::kCancelled ||
      progress.Cancelled()) {
    outcome.result = ImportOutcome::Result::kCancelled;
    return outcome;
  }
  // Adds what the reader dropped, such as rows with an unfillable parameter, to what the planner
  // dropped, so that the summary's total covers both.
  outcome.plan.skipped.Merge(entries.skipped);
  // With nothing to add the writer is not called, and the outcome is still kDone.
  if (outcome.plan.engines > 0) {
    outcome.refusal = services.write(link_file, outcome.plan.additions);
    if (!outcome.refusal.empty()) return outcome;
  }
  outcome.result = ImportOutcome::Result::kDone;
  return outcome;
}

std::string SummaryText(const ImportOutcome& outcome) {
  if (outcome.result == ImportOutcome::Result::kCancelled)
    return "The import was cancelled. The link file was not changed.";
  if (outcome.result == ImportOutcome::Result::kRefused)
    return "Nothing was imported. " + outcome.refusal;
  const ImportPlan& plan = outcome.plan;
  std::string text = plan.engines == 0 ? "Nothing was added." : AddedText(plan);
  if (plan.skipped.Total() > 0) text += "\r\n" + SkippedText(plan.skipped);
  const std::string keywords = KeywordsText(plan);
  if (!keywords.empty()) text += "\r\n" + keywords;
  return text;
}

}  // namespace querlo::import
