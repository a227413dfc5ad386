// The link-file chooser: the system's open-file dialog, asking for a text file.
#pragma once

#include <string>

#include "platform/window_system.h"
#include "tray/tray_window.h"

namespace querlo {

constexpr const char* kChooserTitle = "Querlo Link File To Open";
constexpr unsigned kChooserFlags = 6144;  // the path and the file must exist
constexpr std::size_t kChooserInitialBlanks = 256;
// The buffer holds more than its 256 blanks: a path the dialog would return must fit, or the
// dialog fails as though the user had cancelled. A path of up to 259 characters (MAX_PATH) takes
// up to 3 bytes a character in UTF-8.
constexpr std::size_t kChooserBufferSize = 259 * 3 + 1;

class ZoDialog {
 public:
  ZoDialog(WindowSystem& window_system, const TrayWindow& tray_window,
           std::string initial_directory);

  // Sets `path` to the file the user picked, or to the empty text when the user cancelled or
  // the dialog failed. Nothing is kept between calls.
  void GetFileName(std::string& path);

  // The request as it is passed to the dialog; `owner` is 0 when no window of ours is active
  // (at start-up), and the dialog then opens unowned.
  OpenFileRequest Request() const;

 private:
  WindowSystem& window_system_;
  const TrayWindow& tray_window_;
  std::string initial_directory_;
};

}  // namespace querlo
