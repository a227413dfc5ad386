// Importing engines into the link file, as the "Import Engines..." dialog and the companion's
// `import` run it. The dialog's whole use of it:
//
//   1. `OfferedSources(files, database, BrowserHomes(...))` gives the chooser's rows in order:
//      a list of search shortcuts, each profile of each Chromium browser found (by its
//      display name; none when the system has no SQLite), an OpenSearch description file.
//      A row whose `path` is empty asks the user for a file (`FileFilter` for the chooser);
//      set `path` to the file picked.
//   2. `RunImport(source, link_file, services, progress)` on a thread of its own: it reads
//      the source, plans the import (engine_import.h) and writes the link file in one write,
//      or not at all. `progress.report(done, total)` is called on that thread, often enough
//      for a progress bar; setting `*progress.cancel` stops it with nothing written.
//   3. `SummaryText(outcome)` is the text to show: the engines and categories added and what
//      was skipped, by reason; or why nothing was imported.
//
// Nothing here touches a window, and nothing reaches the link file but through the writer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/browser_engines.h"
#include "import/engine_import.h"
#include "import/shortcut_list.h"
#include "links/link_text.h"
#include "platform/file_system.h"

namespace querlo::import {

enum class SourceKind { kShortcuts, kBrowser, kOpenSearch };

struct ImportSource {
  SourceKind kind = SourceKind::kShortcuts;
  std::string label;     // the chooser's text
  std::string path;      // the file read; empty until the user picks one
  std::string category;  // a browser's: its engines go under it ("Chrome: Work")
};

// A Chromium browser's user-data folder.
struct BrowserHome {
  std::string browser;  // "Chrome", "Edge", "Brave", "Vivaldi"
  std::string folder;
};
// The four browsers' folders under `base`: Windows' %LOCALAPPDATA% (`windows`), else
// $XDG_CONFIG_HOME.
std::vector<BrowserHome> BrowserHomes(std::string_view base, bool windows);

std::vector<ImportSource> OfferedSources(const FileSystem& files, const KeywordDatabase& database,
                                         const std::vector<BrowserHome>& homes);

// The file chooser's filter of a kind: pairs of description and pattern, '\0'-separated, as
// the open-file dialog takes them.
std::string FileFilter(SourceKind kind);

// Which kind a file holds, told by its first bytes: a JSON list, an SQLite database, XML.
// False when it is none of them.
bool GuessKind(std::string_view bytes, SourceKind& kind);

// How the plan reaches the link file: the link file writer, which puts each category's lines
// in their place in one write. Returns why it could not write; empty when it wrote.
using AdditionsWriter = std::function<std::string(const std::string& link_file,
                                                  const std::vector<CategoryAddition>& additions)>;
// How an OpenSearch description becomes an entry: the program's OpenSearch reader.
using OpenSearchReader = std::function<SourceEntries(std::string_view description)>;

struct ImportServices {
  const FileSystem& files;
  const KeywordDatabase& database;
  const LegacyCodePage& legacy;  // for a link file in the legacy code page
  AdditionsWriter write;
  OpenSearchReader opensearch;
};

struct ImportOutcome {
  enum class Result { kDone, kRefused, kCancelled };
  Result result = Result::kRefused;
  std::string refusal;  // kRefused: why, as a sentence
  ImportPlan plan;      // kDone: what was added, and what was skipped
};

// The largest shortcuts list or OpenSearch description read; a browser's file has its own.
constexpr std::uint64_t kMostSourceBytes = kMostShortcutsBytes;

ImportOutcome RunImport(const ImportSource& source, const std::string& link_file,
                        const ImportServices& services, const ImportProgress& progress);

std::string SummaryText(const ImportOutcome& outcome);

}  // namespace querlo::import
