// The Add Engine and Import Engines windows' road to the link file in use and to the net:
// its text as it is now, the look-up of a site or a results address (discover/), and every
// write through the link file writer (links/link_writer.h). The platform's GET and XML parser
// are handed in, so that the tests choose what they answer.
#pragma once

#include <string>
#include <vector>

#include "discover/engine_proposal.h"
#include "globals.h"
#include "import/import_sources.h"
#include "links/link_text.h"
#include "links/link_writer.h"
#include "platform/careful_save.h"
#include "platform/file_system.h"
#include "suggest/suggest_table.h"
#include "tray/add_engine_controller.h"
#include "tray/import_controller.h"

namespace querlo {

struct LinkFileServices {
  const Globals& globals;  // the link file in use
  const FileSystem& files;
  const FileSaver& saver;
  const LegacyCodePage& legacy;
};

class LinkFileEngines : public EngineLibrary {
 public:
  // `suggest_file`: the user's Suggest.txt; `icons`: the icon cache (null: none kept);
  // `suggest_table`: the table the bar asks, read again after an engine's suggestion address
  // is written, so that the new engine suggests at once (null: none).
  LinkFileEngines(LinkFileServices services, discover::DiscoverHost host, std::string suggest_file,
                  icons::IconStore* icons, suggest::SuggestTable* suggest_table = nullptr);

  std::string LinkText() override;
  discover::Discovery Discover(const std::string& link_text, const std::string& address,
                               const std::string& words, suggest::FetchCancel& cancel) override;
  discover::AddResult Add(const discover::Proposal& proposal) override;

 private:
  LinkFileServices s_;
  discover::DiscoverHost host_;
  std::string suggest_file_;
  icons::IconStore* icons_;
  suggest::SuggestTable* suggest_table_;
};

// An OpenSearch description file as a source of the import, read with the platform's XML
// parser (import/opensearch_source.h).
import::OpenSearchReader OpenSearchSource(discover::XmlReader read_xml);

class LinkFileImporter : public EngineImporter {
 public:
  LinkFileImporter(LinkFileServices services, const import::KeywordDatabase& database,
                   std::vector<import::BrowserHome> homes, import::OpenSearchReader opensearch);

  std::vector<import::ImportSource> Sources() override;
  import::ImportOutcome Import(const import::ImportSource& source,
                               const import::ImportProgress& progress) override;

 private:
  LinkFileServices s_;
  links::LinkWriterHost host_;
  const import::KeywordDatabase& database_;
  std::vector<import::BrowserHome> homes_;
  import::OpenSearchReader opensearch_;
};

}  // namespace querlo
