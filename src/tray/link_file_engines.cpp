#include "tray/link_file_engines.h"

#include <utility>

#include "import/import_writer.h"
#include "import/opensearch_source.h"
#include "links/link_reader.h"

namespace querlo {

LinkFileEngines::LinkFileEngines(LinkFileServices services, discover::DiscoverHost host,
                                 std::string suggest_file, icons::IconStore* icons,
                                 suggest::SuggestTable* suggest_table)
    : s_(services),
      host_(std::move(host)),
      suggest_file_(std::move(suggest_file)),
      icons_(icons),
      suggest_table_(suggest_table) {}

// The window proposes from what the file holds now; one that cannot be read offers no
// categories and knows no keywords, and Add then says what the writer found.
std::string LinkFileEngines::LinkText() {
  std::string text;
  if (s_.files.Read(s_.globals.link_file, kMaxLinkFileBytes, text) != ReadResult::Done) return {};
  text.erase(0, links::DecodeLinkText(text, links::EncodingOf(text), s_.legacy));
  return text;
}

discover::Discovery LinkFileEngines::Discover(const std::string& link_text,
                                              const std::string& address, const std::string& words,
                                              suggest::FetchCancel& cancel) {
  return discover::Discover(host_, link_text, address, words, &cancel);
}

// The table is asked on this thread only, as the bar builds a request, so it is replaced here.
discover::AddResult LinkFileEngines::Add(const discover::Proposal& proposal) {
  discover::AddResult result = discover::AddEngine(
      links::LinkWriterHost{s_.files, s_.saver, s_.legacy},
      discover::AddTargets{s_.globals.link_file, suggest_file_, icons_}, proposal);
  if (result.added && !proposal.suggest_template.empty() && suggest_table_ != nullptr)
    *suggest_table_ = suggest::LoadSuggestTable(s_.files, suggest_file_);
  return result;
}

import::OpenSearchReader OpenSearchSource(discover::XmlReader read_xml){
    return [read_xml](std::string_view description){
        return import::ReadOpenSearchSource(description, read_xml);
};  // namespace querlo
}

LinkFileImporter::LinkFileImporter(LinkFileServices services,
                                   const import::KeywordDatabase& database,
                                   std::vector<import::BrowserHome> homes,
                                   import::OpenSearchReader opensearch)
    : s_(services),
      host_{services.files, services.saver, services.legacy},
      database_(database),
      homes_(std::move(homes)),
      opensearch_(std::move(opensearch)) {}

std::vector<import::ImportSource> LinkFileImporter::Sources() {
  return import::OfferedSources(s_.files, database_, homes_);
}

import::ImportOutcome LinkFileImporter::Import(const import::ImportSource& source,
                                               const import::ImportProgress& progress){
    const import::ImportServices services{s_.files, database_, s_.legacy,
                                          import::LinkFileWriter(host_), opensearch_};
return import::RunImport(source, s_.globals.link_file, services, progress);
}  // namespace querlo

}  // namespace querlo
