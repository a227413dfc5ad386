/*
 * Turns command-line options into a proposal for one search engine, and either writes it into the
 * link file or only prints the line it would take. AddEngine fills the proposal from the options
 * and leaves the writing to discover::AddEngine. DiscoverEngine gets its proposal from
 * discover::Discover, which fetches over HTTP, and uses no link file. Both put the resulting line
 * on `out`, or JSON with --json, and a refusal on `err` with status 1.
 */
#include "cli/cli_add.h"

#include <ostream>

#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_platform.h"
#include "discover/engine_proposal.h"
#include "discover/xml_reader.h"
#include "links/link_reader.h"
#include "suggest/http_fetch.h"

namespace querlo::cli {

namespace {

// A message written for a message box, on a terminal: its CR LF as line ends.
std::string ForTerminal(std::string text) {
  // Only the CR is erased, so the LF stays and the next search starts on it: "a\r\nb" is found at
  // 1 and becomes "a\nb". A CR without an LF is kept.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);
  return text;
}

nlohmann::json OrNull(const std::string& text) {
  return text.empty() ? nlohmann::json() : nlohmann::json(text);
}

nlohmann::json ProposalJson(const discover::Proposal& proposal, const std::string& line) {
  return {{"name", proposal.name},
          {"keyword", OrNull(proposal.keyword)},
          {"keyword_owner", OrNull(proposal.keyword_owner)},
          {"category", proposal.category},
          {"description", proposal.description},
          {"template", proposal.url_template},
          {"suggest", OrNull(proposal.suggest_template)},
          {"icon_bytes", proposal.icon_bytes.size()},
          {"note", OrNull(proposal.note)},
          {"line", line}};
}

// The first category of the file, as the dialog proposes it.
std::string FirstCategory(const FileSystem& files, const LegacyCodePage& legacy,
                          const std::string& path) {
  std::string text;
  // Any result but Done gives the built-in name without a message, so a missing file does not stop
  // the command here.
  if (files.Read(path, kMaxLinkFileBytes, text) != ReadResult::Done)
    return discover::kFirstCategory;
  links::DecodeLinkText(text, legacy);
  const auto categories = discover::CategoriesOf(text);
  return categories.empty() ? discover::kFirstCategory : categories.front();
}

}  // namespace

int AddEngine(const Options& options, std::ostream& out, std::ostream& err, const FileSystem& files,
              const LegacyCodePage& legacy) {
  const NewEngineOptions& fields = options.engine_fields;
  discover::Proposal proposal;
  proposal.name = fields.name.value_or("");
  proposal.url_template = fields.url_template.value_or("");
  proposal.keyword = fields.keyword.value_or("");
  proposal.description = fields.description.value_or("");
  // The test is whether the option holds a value, not whether its text is empty; the file is read
  // for a category only when it holds none.
  proposal.category =
      fields.category ? *fields.category : FirstCategory(files, legacy, options.link_file);
  const links::LinkWriterHost host{files, Saver(), legacy};
  const discover::AddResult added =
      discover::AddEngine(host, {options.link_file, "", nullptr}, proposal);
  if (!added.added) {
    err << "querlo-links: " << ForTerminal(added.message) << '\n';
    return 1;
  }
  if (options.json)
    WriteJson(out, {{"category", proposal.category}, {"line", added.line}});
  else
    out << Escape(added.line) << '\n';
  return 0;
}

int DiscoverEngine(const Options& options, std::ostream& out, std::ostream& err) {
  const discover::DiscoverHost host{
      [](const std::string& address, suggest::FetchCancel* cancel,
         const suggest::FetchLimits& limits, std::string* final_address) {
        return suggest::HttpGet(address, cancel, limits, final_address);
      },
      discover::ReadXml};
  const discover::Discovery found = discover::Discover(
      host, "", options.address, options.engine_fields.words.value_or(""), nullptr);
  if (!found.proposal) {
    err << "querlo-links: " << ForTerminal(found.refusal) << '\n';
    return 1;
  }
  // A proposal can be found and still not make a valid line, so there is a second refusal with its
  // own text.
  std::string refusal;
  const auto line = discover::EngineLine(*found.proposal, refusal);
  if (!line) {
    err << "querlo-links: " << ForTerminal(refusal) << '\n';
    return 1;
  }
  if (options.json) {
    WriteJson(out, ProposalJson(*found.proposal, *line));
    return 0;
  }
  // The note goes to `err` so that `out` holds the engine line alone; with --json it is the "note"
  // key instead.
  if (!found.proposal->note.empty()) err << "querlo-links: " << found.proposal->note << '\n';
  out << Escape(*line) << '\n';
  return 0;
}

}  // namespace querlo::cli
