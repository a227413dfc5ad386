/*
 * Asks for a text file through the system's open-file dialog and hands back its path. GetFileName
 * builds a new request on each call, so the owner is whatever window ActiveWindow reports at that
 * moment.
 */
#include "tray/zo_dialog.h"

#include <utility>

namespace querlo {

ZoDialog::ZoDialog(WindowSystem& window_system, const TrayWindow& tray_window,
                   std::string initial_directory)
    : window_system_(window_system),
      tray_window_(tray_window),
      initial_directory_(std::move(initial_directory)) {}

OpenFileRequest ZoDialog::Request() const {
  static const char kFilter[] = "Text Files\0*.txt\0";
  OpenFileRequest request;
  request.owner = tray_window_.ActiveWindow();
  request.filter.assign(kFilter, sizeof kFilter - 1);  // keeps both NULs, drops the literal's own
  request.filter_index = 1;
  request.initial_buffer.assign(kChooserInitialBlanks, ' ');
  request.buffer_size = kChooserBufferSize;
  request.initial_directory = initial_directory_;
  request.title = kChooserTitle;
  request.flags = kChooserFlags;
  request.default_extension = "txt";
  return request;
}

void ZoDialog::GetFileName(std::string& path) {
  path.clear();
  std::string picked;
  if (!window_system_.GetOpenFileName(Request(), picked)) return;
  // Cuts at the first NUL; when there is none, find gives npos and substr takes the whole text.
  path = picked.substr(0, picked.find('\0'));  // nothing is trimmed: blanks stay
}

}  // namespace querlo
