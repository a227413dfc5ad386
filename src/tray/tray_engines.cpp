// Add Engine and Import Engines as commands of the tray: each window is opened inside the
// tray's busy guard like Settings, and when it wrote the link file the bar reads it again, so
// that a new engine or category is in its list at once.
#include "platform/scoped_flag.h"
#include "tray/tray_controller.h"

namespace querlo {

// The window counts as open only while it is: a command for it that comes while the bar is read
// again finds the tray busy and is dropped, to be sent again, rather than taken for a second
// opening of a window that has gone.
void TrayController::AddEngine() {
  AddEngineController controller(s_.engines, s_.window_system, s_.window.Handle());
  {
    const ScopedFlag open(engines_open_);
    s_.add_engine_box.ShowModal(controller);
  }
  if (controller.Added()) ReloadBar();
}

void TrayController::ImportEngines() {
  ImportController controller(s_.importer, s_.window_system);
  {
    const ScopedFlag open(engines_open_);
    s_.import_box.ShowModal(controller);
  }
  if (controller.Imported()) ReloadBar();
}

void TrayController::EnginesToFront() {
  s_.add_engine_box.BringToFront();
  s_.import_box.BringToFront();
}

}  // namespace querlo
