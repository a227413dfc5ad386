/*
 * Runs one import from the command line and reports what it did. The source's kind is settled
 * first, from --from or from the file's own bytes; then the services are put together and
 * RunImport does the work, returning an outcome that holds both the plan and the result. A refusal
 * goes to `err` as text, even with --json, so standard output then stays empty. Success is written
 * as the plan in JSON or as the summary text.
 */
#include "cli/cli_import.h"

#include <memory>
#include <ostream>
#include <string>

#include "cli/cli_output.h"
#include "cli/cli_platform.h"
#include "import/import_sources.h"
#include "import/import_writer.h"

namespace querlo::cli {

namespace {

// A browser's engines read by the companion go under one category: it knows no profile names.
constexpr const char* kBrowserCategory = "Browser";

// With --from the source is not opened here, and the last branch can stand for "opensearch"
// because the option parser lets only the three words through. Without it, the file is read up to
// kMostWebDataBytes and its kind guessed; a failed read or guess is told on `err`.
bool KindOf(const Options& options, const FileSystem& files, import::SourceKind& kind,
            std::ostream& err) {
  if (options.from) {
    kind = *options.from == "bangs"    ? import::SourceKind::kShortcuts
           : *options.from == "chrome" ? import::SourceKind::kBrowser
                                       : import::SourceKind::kOpenSearch;
    return true;
  }
  std::string bytes;
  const ReadResult read = files.Read(options.source, import::kMostWebDataBytes, bytes);
  if (read != ReadResult::Done) {
    err << "querlo-links: " << options.source << ": the file could not be read\n";
    return false;
  }
  if (import::GuessKind(bytes, kind)) return true;
  err << "querlo-links: " << options.source
      << ": not a shortcuts list, a browser's Web Data or an OpenSearch description; "
         "give --from\n";
  return false;
}

// The words are member names in the JSON output, so changing one breaks scripts that read it. A
// reason without a case here would end up under the empty key.
const char* SkipKey(import::Skip reason) {
  switch (reason) {
    case import::Skip::kNoPlaceholder:
      return "no_placeholder";
    case import::Skip::kNotWebAddress:
      return "not_web_address";
    case import::Skip::kMarkerText:
      return "marker_text";
    case import::Skip::kOtherParameter:
      return "other_parameter";
    case import::Skip::kTooLong:
      return "too_long";
    case import::Skip::kAlreadyThere:
      return "already_there";
    case import::Skip::kUnreadable:
      return "unreadable";
  }
  return "";
}

nlohmann::json PlanJson(const import::ImportPlan& plan) {
  nlohmann::json categories = nlohmann::json::array();
  for (const import::CategoryAddition& addition : plan.additions)
    categories.push_back(
        {{"name", addition.category}, {"new", addition.new_category}, {"lines", addition.lines}});
  nlohmann::json skipped = nlohmann::json::object();
  // Walks the reasons by number, which needs the values of Skip to run from 0 to kSkipKinds - 1
  // without gaps. A reason with a count of 0 is written too, so the set of keys does not vary.
  for (std::size_t i = 0; i < import::kSkipKinds; ++i) {
    const auto reason = static_cast<import::Skip>(i);
    skipped[SkipKey(reason)] = plan.skipped.Of(reason);
  }
  return {
      {"engines", plan.engines},
      {"categories", categories},
      {"skipped", skipped},
      {"keywords_left_off", {{"owned", plan.keywords_owned}, {"invalid", plan.keywords_invalid}}}};
}

// The summary's lines end in CR LF, for a message box; a terminal takes LF.
std::string TerminalLines(std::string text) {
  // Erasing the CR leaves `at` on the LF, and the search resumes there: in "a\r\nb" the match is
  // at 1, and the text becomes "a\nb" with `at` still 1.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.erase(at, 1);
  return text;
}

}  // namespace

int Import(const Options& options, std::ostream& out, std::ostream& err, const FileSystem& files,
           const LegacyCodePage& legacy) {
  import::ImportSource source;
  if (!KindOf(options, files, source.kind, err)) return 1;
  source.path = options.source;
  if (source.kind == import::SourceKind::kBrowser) source.category = kBrowserCategory;
  // The database and the saver are owned here, and the services are built from what they point to,
  // so both must live until RunImport has returned.
  const std::unique_ptr<import::KeywordDatabase> database = OpenKeywordDatabase();
  const std::unique_ptr<FileSaver> saver = OpenFileSaver();
  const links::LinkWriterHost writer{files, *saver, legacy};
  const import::ImportServices services{files, *database, legacy, import::LinkFileWriter(writer),
                                        nullptr};
  const import::ImportOutcome outcome = RunImport(source, options.link_file, services, {});
  if (outcome.result != import::ImportOutcome::Result::kDone) {
    err << "querlo-links: " << TerminalLines(SummaryText(outcome)) << '\n';
    return 1;
  }
  if (options.json)
    WriteJson(out, PlanJson(outcome.plan));
  else
    out << TerminalLines(SummaryText(outcome)) << '\n';
  return 0;
}

}  // namespace querlo::cli
