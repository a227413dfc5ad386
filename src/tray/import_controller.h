// The Import Engines window's behaviour: the sources it offers, the file chosen for a source
// that needs one, the progress line, and whether an import wrote the link file. The Windows
// dialog runs the import off its own thread and only shows what this says; reading the
// sources, the rules and the summary are the import's (import/import_sources.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/import_sources.h"
#include "platform/window_system.h"

namespace querlo {

// What the window needs of the import.
class EngineImporter {
 public:
  virtual ~EngineImporter() = default;
  // The chooser's rows, in the order offered.
  virtual std::vector<import::ImportSource> Sources() = 0;
  // Any thread: imports `source` (its path set) into the link file.
  virtual import::ImportOutcome Import(const import::ImportSource& source,
                                       const import::ImportProgress& progress) = 0;
};

class ImportController {
 public:
  ImportController(EngineImporter& importer, WindowSystem& window_system);

  const std::vector<import::ImportSource>& Sources() const { return sources_; }
  // The source at `index` with the file to read: the profile's, or one the user picks with the
  // file chooser, owned by `window` (the Import window, which the activation returns to). False
  // when the user cancelled the chooser.
  bool Choose(std::size_t index, WindowHandle window, import::ImportSource& source);
  // Any thread: the import of a chosen source.
  import::ImportOutcome Run(const import::ImportSource& source,
                            const import::ImportProgress& progress);

  static std::string ProgressLine(std::size_t done, std::size_t total);
  // An import has ended: one that wrote makes the bar read the file again.
  void Ended(const import::ImportOutcome& outcome);
  bool Imported() const { return imported_; }

 private:
  EngineImporter& importer_;
  WindowSystem& window_system_;
  std::vector<import::ImportSource> sources_;
  bool imported_ = false;
};

// The window as the tray sees it: modal, and returning once it has closed.
class ImportBox {
 public:
  virtual ~ImportBox() = default;
  virtual void ShowModal(ImportController& controller) = 0;
  virtual void BringToFront() = 0;
};

constexpr const char* kImportCaption = "Import Engines";

}  // namespace querlo
