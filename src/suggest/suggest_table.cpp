/*
 * Parses PREFIX|||ADDRESS lines into entries and picks, for an engine's URL template, the address
 * to ask for suggestions. LoadSuggestTable reads the file, ReadSuggestText parses it, and the
 * table puts those entries ahead of the built-in ones for AddressFor to scan. CheckSuggestText
 * walks the same text with the same line splitter and skip rule, but returns findings, so both
 * agree on what a line is and which ones are passed over.
 */
#include "suggest/suggest_table.h"

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "suggest/suggest_terms.h"

namespace querlo::suggest {

namespace {

constexpr std::string_view kSeparator = "|||";
constexpr const char* kGoogle = "https://suggestqueries.google.com/complete/search?client=firefox";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Text that is empty or all blanks must leave here, since substr would throw on npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Calls `take(number, line)` for every line; CR LF, CR and LF all end one.
template <class Take>
void ForEachLine(std::string_view text, Take take) {
  // Left in place, the mark would become part of the first line's prefix, or hide its leading #.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    take(++number, text.substr(0, end));
    if (end == std::string_view::npos) break;
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
}

// Trimming first makes an indented # a comment too.
bool Ignored(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  return trimmed.empty() || trimmed[0] == '#';
}

// The finding for an address that is there but will not bring suggestions, or an empty kind.
SuggestFinding AddressFinding(int line, std::string_view address) {
  // An empty address is the valid way to switch suggestions off, so it gets no finding.
  if (address.empty()) return {};
  if (!StartsWithIgnoringAsciiCase(address, "http://") &&
      !StartsWithIgnoringAsciiCase(address, "https://"))
    return {line, "not-http",
            "The address does not start with http:// or https://, so no suggestions are "
            "fetched from it; give the whole address of the source."};
  if (address.find(kTermsPlaceholder) == std::string_view::npos)
    return {line, "no-placeholder",
            "The address has no |1|, so the terms typed are not sent and the suggestions never "
            "change; put |1| where the terms go."};
  return {};
}

}  // namespace

const std::vector<SuggestEntry>& BuiltInEntries() {
  // Built on the first call and kept until the program ends, so the reference stays valid.
  static const std::vector<SuggestEntry> entries = {
      {"https://www.google.com/search?", std::string(kGoogle) + "&q=|1|"},
      {"https://www.google.com/maps/search/", std::string(kGoogle) + "&q=|1|"},
      {"https://news.google.com/", std::string(kGoogle) + "&q=|1|"},
      {"https://www.youtube.com/", std::string(kGoogle) + "&ds=yt&q=|1|"},
      {"https://www.bing.com/", "https://api.bing.com/osjson.aspx?query=|1|"},
      {"https://duckduckgo.com/", "https://duckduckgo.com/ac/?q=|1|&type=list"},
      // A search limited to one site: the whole web's suggestions would lose the limit.
      {"https://duckduckgo.com/?q=site%3A", ""},
      {"https://search.yahoo.com/", "https://search.yahoo.com/sugg/os?command=|1|&output=fxjson"},
      {"https://search.brave.com/", "https://search.brave.com/api/suggest?q=|1|"},
      {"https://www.ecosia.org/", "https://ac.ecosia.org/autocomplete?q=|1|&type=list"},
      {"https://en.wikipedia.org/",
       "https://en.wikipedia.org/w/api.php?action=opensearch&format=json&search=|1|"},
      {"https://en.wiktionary.org/",
       "https://en.wiktionary.org/w/api.php?action=opensearch&format=json&search=|1|"},
      {"https://en.wikivoyage.org/",
       "https://en.wikivoyage.org/w/api.php?action=opensearch&format=json&search=|1|"},
      {"https://commons.wikimedia.org/",
       "https://commons.wikimedia.org/w/api.php?action=opensearch&format=json&search=|1|"},
      {"https://www.amazon.com/",
       "https://completion.amazon.com/search/complete?method=completion&search-alias=aps&mkt=1"
       "&q=|1|"},
      {"https://www.ebay.com/", "https://autosug.ebay.com/autosug?sId=0&kwd=|1|&fmt=osr"},
  };
  return entries;
}

std::vector<SuggestEntry> ReadSuggestText(std::string_view text) {
  std::vector<SuggestEntry> entries;
  ForEachLine(text, [&entries](int, std::string_view line) {
    // The first separator splits the line: "a|||b|||c" gives prefix "a" and address "b|||c".
    const auto at = line.find(kSeparator);
    if (Ignored(line) || at == std::string_view::npos) return;
    // An empty PREFIX is kept; it matches every template, but loses to any longer match.
    entries.push_back({std::string(Trim(line.substr(0, at))),
                       std::string(Trim(line.substr(at + kSeparator.size())))});
  });
  return entries;
}

std::vector<SuggestFinding> CheckSuggestText(std::string_view text) {
  std::vector<SuggestFinding> findings;
  ForEachLine(text, [&findings](int number, std::string_view line) {
    if (Ignored(line)) return;
    const auto at = line.find(kSeparator);
    if (at == std::string_view::npos) {
      findings.push_back({number, "no-separator",
                          "The line has no |||, so it is ignored; write PREFIX|||ADDRESS, or "
                          "start the line with # to keep it as a comment."});
      return;
    }
    SuggestFinding finding = AddressFinding(number, Trim(line.substr(at + kSeparator.size())));
    if (!finding.kind.empty()) findings.push_back(std::move(finding));
  });
  return findings;
}

SuggestTable::SuggestTable() : entries_(BuiltInEntries()) {}

SuggestTable::SuggestTable(std::vector<SuggestEntry> user_entries)
    : entries_(std::move(user_entries)) {
  // User entries must stay in front, because AddressFor settles ties by position.
  entries_.insert(entries_.end(), BuiltInEntries().begin(), BuiltInEntries().end());
}

std::optional<std::string> SuggestTable::AddressFor(std::string_view url_template) const {
  const SuggestEntry* best = nullptr;
  for (const SuggestEntry& entry : entries_) {
    // The comparison is case-sensitive; a template shorter than the prefix gives a shorter view
    // and so never matches.
    if (url_template.substr(0, entry.prefix.size()) != entry.prefix) continue;
    // The strict > keeps the earlier of two equally long prefixes.
    if (best == nullptr || entry.prefix.size() > best->prefix.size()) best = &entry;
  }
  if (best == nullptr || best->address.empty()) return std::nullopt;
  return best->address;
}

SuggestTable LoadSuggestTable(const FileSystem& files, const std::string& path) {
  std::string text;
  // Whatever a failed read left in the text is dropped, not parsed.
  if (files.Read(path, kMaxSuggestFileBytes, text) != ReadResult::Done) return SuggestTable();
  return SuggestTable(ReadSuggestText(text));
}

}  // namespace querlo::suggest
