/*
 * Asks an engine's suggestion source about some terms, and checks a file of such sources. Suggest
 * runs one chain: FindEngine settles the engine and the terms without a keyword word, LoadTable
 * supplies the table, AddressFor looks up the engine's template in it, and the fetched answer is
 * printed. A run without an engine or a table ends before anything is sent. CheckSuggest needs no
 * session: it reads the file and writes its findings, which also decide the exit status.
 */
#include "cli/cli_suggest.h"

#include <optional>
#include <ostream>
#include <sstream>

#include "cli/cli_host.h"
#include "cli/cli_keywords.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_session.h"
#include "globals.h"
#include "links/bar_members.h"
#include "links/link_reader.h"
#include "links/list_items.h"
#include "platform/file_system.h"
#include "suggest/http_fetch.h"
#include "suggest/suggest_answer.h"
#include "suggest/suggest_table.h"
#include "suggest/suggest_terms.h"

namespace querlo::cli {

namespace {

// The engine whose source is asked, as the bar finds it.
struct Engine {
  std::string name;
  std::string url_template;
  std::string terms;  // without a keyword word
};

// Suggestions never build a search address, so nothing here asks a question.
std::optional<Engine> PickedEngine(Session& r, const Options& options, const std::string& terms,
                                   int& status) {
  // Walks the list as a user does: categories, a pick, engines, a pick. `status` is touched only
  // when the options are missing, where it becomes 2; the other failures keep the 1 that the
  // caller set.
  if (!options.category.Given() || !options.engine.Given()) {
    r.err << "querlo-links: give --category and --engine (or their -at forms), or a keyword "
             "in TERMS\n"
          << kUsage;
    status = 2;
    return std::nullopt;
  }
  if (!Listed(r, LoadCategories(r.host)) || !PickItem(r, options.category, 0, "category"))
    return std::nullopt;
  // The category's index must be tested before LoadEngines, since the engines are then picked from
  // the same list. Item 0 is the home page entry here and the way back up below, so usable choices
  // start at 1.
  if (r.list.SelectedIndex() == 0) {
    r.err << "querlo-links: " << kHomePageItem << " is no category; it has no engines\n";
    return std::nullopt;
  }
  if (!Listed(r, LoadEngines(r.host)) || !PickItem(r, options.engine, 0, "engine"))
    return std::nullopt;
  const int engine = r.list.SelectedIndex();
  if (engine == 0) {
    r.err << "querlo-links: " << kUpToCategoriesItem << " is no engine\n";
    return std::nullopt;
  }
  const auto url_template = LookupTemplate(r.host, engine);
  if (!url_template) return std::nullopt;
  return Engine{r.list.Item(engine), *url_template, terms};
}

// A keyword word in the terms names the engine, as in the bar and in `url`; else the picks do.
std::optional<Engine> FindEngine(Session& r, const Options& options, int& status) {
  const std::string typed = Join(options.terms);
  links::KeywordResolution resolved;
  switch (FindKeywordEngine(r.host, typed, true, resolved)) {
    case KeywordFound::kEngine:
      return Engine{resolved.engine->name, resolved.engine->url_template, resolved.terms};
    case KeywordFound::kUnread:
      // Returns with the caller's status unchanged, and the picks are not tried; they serve the
      // results other than these two.
      return std::nullopt;
    default:
      return PickedEngine(r, options, typed, status);
  }
}

std::optional<suggest::SuggestTable> LoadTable(const Options& options, std::ostream& err,
                                               const FileSystem& files) {
  if (!options.suggest_file) return suggest::SuggestTable();
  std::string text;
  const ReadResult read = files.Read(*options.suggest_file, suggest::kMaxSuggestFileBytes, text);
  if (read == ReadResult::Done) return suggest::SuggestTable(suggest::ReadSuggestText(text));
  err << "querlo-links: cannot read " << *options.suggest_file
      << (read == ReadResult::TooLarge ? " (larger than 1 MiB)" : "") << '\n';
  return std::nullopt;
}

void Print(const Options& options, const Engine& engine, const std::string& request,
           const std::vector<std::string>& suggestions, std::ostream& out) {
  if (!options.json) {
    for (const std::string& suggestion : suggestions) out << Escape(suggestion) << '\n';
    return;
  }
  // `request` is null when nothing was sent, so a script can tell that from a request whose answer
  // held no suggestions.
  WriteJson(out, {{"engine", {{"name", engine.name}, {"template", engine.url_template}}},
                  {"request", request.empty() ? nlohmann::json() : nlohmann::json(request)},
                  {"suggestions", suggestions}});
}

}  // namespace

int Suggest(const Options& options, std::ostream& out, std::ostream& err, const FileSystem& files,
            const LegacyCodePage& legacy) {
  // The session must have an input, but this one is empty and marked as not interactive, so no
  // answer can come from it.
  std::istringstream no_input;
  Session session(options, err, no_input, false, files, legacy);
  int status = 1;  // when no engine is found
  const std::optional<Engine> engine = FindEngine(session, options, status);
  if (!engine) return status;
  const auto table = LoadTable(options, err, files);
  if (!table) return 1;
  const auto address = table->AddressFor(engine->url_template);
  // As in the bar: no source, or nothing typed, and nothing is sent.
  if (!address) err << "querlo-links: " << engine->name << " has no suggestion address\n";
  // Both cases print an empty result and count as success, 0; only the missing address is also
  // told on standard error. Terms of nothing but spaces and tabs count as nothing typed. Past this
  // test `address` is set and can be dereferenced.
  if (!address || engine->terms.find_first_not_of(" \t") == std::string::npos) {
    Print(options, *engine, "", {}, out);
    return 0;
  }
  const std::string request = suggest::FillAddress(*address, engine->terms);
  suggest::SuggestResult result = suggest::ReadFetched(suggest::HttpGet(request));
  if (!result.ok) {
    err << "querlo-links: no suggestions from " << request << ": " << result.error << '\n';
    return 1;
  }
  // The size is tested first because resize would also lengthen a shorter list, filling it up with
  // empty suggestions.
  if (result.suggestions.size() > suggest::kMaxShown) result.suggestions.resize(suggest::kMaxShown);
  Print(options, *engine, request, result.suggestions, out);
  return 0;
}

int CheckSuggest(const Options& options, std::ostream& out, std::ostream& err,
                 const FileSystem& files) {
  std::string text;
  // The file to check arrives in `link_file`, not in `suggest_file`, and is held to the same size
  // limit as in LoadTable.
  const ReadResult read = files.Read(options.link_file, suggest::kMaxSuggestFileBytes, text);
  if (read != ReadResult::Done) {
    err << "querlo-links: cannot read " << options.link_file
        << (read == ReadResult::TooLarge ? " (larger than 1 MiB, so it is not read at all)" : "")
        << '\n';
    return 1;
  }
  const std::vector<suggest::SuggestFinding> findings = suggest::CheckSuggestText(text);
  return WriteFindings(out, findings, options.json);
}

}  // namespace querlo::cli
