/*
 * Tests and opens files by ANSI or UTF-8 path; the inherited reads call OpenForReading and do the
 * rest.
 */
#include "platform/file_system_win.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/wide_text_win.h"

namespace querlo {

bool Win32FileSystem::Exists(const std::string& path) const {
  if (path.empty()) return false;
  const DWORD attributes = paths_ == PathText::Utf8 ? GetFileAttributesW(WideFromUtf8(path).c_str())
                                                    : GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  return (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

int Win32FileSystem::OpenForReading(const std::string& path) const {
  if (paths_ == PathText::Ansi) return StdFileSystem::OpenForReading(path);
  // Binary mode keeps the C library from turning CR LF into LF or stopping at Ctrl-Z, so the bytes
  // read match the file's size.
  return ::_wopen(WideFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY);
}

}  // namespace querlo
