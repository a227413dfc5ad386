#include "tray/import_controller.h"

#include "tray/zo_dialog.h"

namespace querlo {

namespace {

const char* ChooserTitle(import::SourceKind kind) {
  return kind == import::SourceKind::kOpenSearch ? "Import an OpenSearch Description"
                                                 : "Import a List of Search Shortcuts";
}

}  // namespace

ImportController::ImportController(EngineImporter& importer, WindowSystem& window_system)
    : importer_(importer), window_system_(window_system), sources_(importer.Sources()) {}

bool ImportController::Choose(std::size_t index, WindowHandle window,
                              import::ImportSource& source) {
  if (index >= sources_.size()) return false;
  source = sources_[index];
  if (!source.path.empty()) return true;
  OpenFileRequest request;
  request.owner = window;
  request.filter = import::FileFilter(source.kind);
  request.filter_index = 1;
  request.buffer_size = kChooserBufferSize;
  request.title = ChooserTitle(source.kind);
  request.flags = kChooserFlags;
  std::string picked;
  if (!window_system_.GetOpenFileName(request, picked)) return false;
  source.path = picked.substr(0, picked.find('\0'));
  return !source.path.empty();
}

import::ImportOutcome ImportController::Run(const import::ImportSource& source,
                                            const import::ImportProgress& progress){
    return importer_.Import(source, progress);
}  // namespace querlo

std::string ImportController::ProgressLine(std::size_t done, std::size_t total) {
  if (total == 0) return "Reading...";
  return "Read " + std::to_string(done) + " of " + std::to_string(total) +
         (total == 1 ? " entry..." : " entries...");
}

void ImportController::Ended(const import::ImportOutcome& outcome) {
  if (outcome.result == import::ImportOutcome::Result::kDone && outcome.plan.engines > 0)
    imported_ = true;
}

}  // namespace querlo
