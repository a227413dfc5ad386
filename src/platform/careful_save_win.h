// The careful save on Windows: ReplaceFileW, which keeps the file's attributes, streams and
// permissions, or MoveFileExW where the file system cannot replace (some network shares).
#pragma once

#include "platform/careful_save.h"
#include "platform/file_system_win.h"

namespace querlo {

class Win32FileSaver : public FileSaver {
 public:
  explicit Win32FileSaver(PathText paths = PathText::Ansi) : paths_(paths) {}
  SaveResult Save(const std::string& path, std::string_view bytes) const override;

 private:
  PathText paths_;
};

}  // namespace querlo
