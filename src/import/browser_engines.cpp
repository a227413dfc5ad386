/*
 * Turns the rows of a browser's keyword database into import entries, with each address rewritten
 * to the link file's template form. ReadBrowserEngines checks for SQLite, reads the file's bytes
 * within a bound, hands them to the database seam and passes each row's address through
 * BrowserTemplate. A failure before the rows are in hand ends in a refusal and no entries; a
 * single address that cannot be filled costs only its own row.
 */
#include "import/browser_engines.h"

namespace querlo::import {

namespace {

// An empty result means either dropped or unfillable, and only `known` tells them apart. With
// "name?" or "google:baseURL" it is true and the braces vanish; with "language" it is false.
std::string_view Filled(std::string_view parameter, bool& known) {
  known = true;
  if (parameter == "searchTerms") return "|1|";
  if (parameter == "inputEncoding" || parameter == "outputEncoding") return "UTF-8";
  if (!parameter.empty() && parameter.back() == '?') return {};
  if (parameter.substr(0, 7) == "google:") return {};
  known = false;
  return {};
}

std::string Refusal(DatabaseRead read) {
  switch (read) {
    case DatabaseRead::kNoSqlite:
      return "This system has no SQLite to read the browser's engines with.";
    case DatabaseRead::kUnreadable:
      return "The file is not a database that can be read.";
    case DatabaseRead::kNoKeywords:
      return "The file holds no search engines of a browser.";
    case DatabaseRead::kTooMany:
      return "The file holds more than " + std::to_string(kMostBrowserEngines) + " search engines.";
    case DatabaseRead::kDone:
      break;
  }
  return {};
}

}  // namespace

std::string BrowserTemplate(std::string_view url, bool& other_parameter) {
  other_parameter = false;
  std::string out;
  out.reserve(url.size());
  std::size_t at = 0;
  while (at < url.size()) {
    const std::size_t open = url.find('{', at);
    // Without an opening brace `close` takes npos as well, so one test ends the loop for both
    // cases. An unclosed brace is thus plain text: "a{b" leaves the loop with `at` still 0 and is
    // copied whole below.
    const std::size_t close = open == std::string_view::npos ? open : url.find('}', open);
    if (close == std::string_view::npos) break;
    out.append(url.substr(at, open - at));
    bool known = false;
    out.append(Filled(url.substr(open + 1, close - open - 1), known));
    other_parameter = other_parameter || !known;
    at = close + 1;
  }
  if (at < url.size()) out.append(url.substr(at));
  return out;
}

SourceEntries ReadBrowserEngines(const FileSystem& files, const std::string& path,
                                 const KeywordDatabase& database, const std::string& category) {
  SourceEntries out;
  if (!database.Available()) {
    out.refusal = Refusal(DatabaseRead::kNoSqlite);
    return out;
  }
  std::string bytes;
  const ReadResult read = files.Read(path, kMostWebDataBytes, bytes);
  if (read == ReadResult::TooLarge) {
    out.refusal = "The file is larger than a browser's engines could be.";
    return out;
  }
  if (read != ReadResult::Done) {
    out.refusal = "The file could not be read.";
    return out;
  }
  std::vector<BrowserKeyword> rows;
  const DatabaseRead rows_read = database.ReadKeywords(bytes, kMostBrowserEngines, rows);
  if (rows_read != DatabaseRead::kDone) {
    out.refusal = Refusal(rows_read);
    return out;
  }
  for (BrowserKeyword& row : rows) {
    bool other_parameter = false;
    std::string url_template = BrowserTemplate(row.url, other_parameter);
    if (other_parameter) {
      out.skipped.Add(Skip::kOtherParameter);
      continue;
    }
    out.entries.push_back(
        {std::move(row.short_name), std::move(row.keyword), std::move(url_template), category, {}});
  }
  return out;
}

}  // namespace querlo::import
