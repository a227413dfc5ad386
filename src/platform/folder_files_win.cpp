/*
 * Stores whole files through the wide Windows calls, turning UTF-8 paths into wide text and found
 * names back into UTF-8. A replacement is written to a neighbour ending in ".part", closed, then
 * moved over the target; if writing or moving fails, the neighbour is deleted. The clock and the
 * file times go through one conversion, so they can be compared. Reading is handed to a
 * Win32FileSystem set to UTF-8 paths.
 */
#include <windows.h>

#include <algorithm>

#include "platform/file_system_win.h"
#include "platform/folder_files.h"
#include "platform/wide_text_win.h"

namespace querlo {

namespace {

// FILETIME counts 100 ns from 1601.
std::int64_t Seconds(const FILETIME& time) {
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // There are 10,000,000 ticks in a second and 11644473600 seconds from 1601 to 1970:
  // 116444736010000000 ticks give 1.
  return static_cast<std::int64_t>(ticks / 10000000) - 11644473600LL;
}

// Owns one file handle. Close may be called early to learn its result; the destructor then finds
// INVALID_HANDLE_VALUE and does nothing. Copying is barred because two owners would close the same
// handle twice.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool Close() {
    const bool closed = handle_ == INVALID_HANDLE_VALUE || CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD wrote = 0;
    // The limit of 1 MiB is applied before the cast, so a size beyond 32 bits is not cut off. 2.5
    // MiB go out as 1, 1 and 0.5.
    const DWORD most = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(file, bytes.data() + done, most, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

// The search starts at index 3, past a root such as "C:\". "C:\a\b\f" makes "C:\a" and "C:\a\b",
// not "f". Results are ignored, as the folders mostly exist; a missing one shows when the file
// cannot be created.
void MakeFolders(const std::wstring& path) {
  for (std::size_t slash = path.find_first_of(L"\\/", 3); slash != std::wstring::npos;
       slash = path.find_first_of(L"\\/", slash + 1))
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
}

class Win32FolderFiles : public FolderFiles {
 public:
  std::int64_t Now() const override {
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    return Seconds(now);
  }

  std::optional<std::int64_t> WrittenAt(const std::string& path) const override {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
      return std::nullopt;
    return Seconds(data.ftLastWriteTime);
  }

  ReadResult Read(const std::string& path, std::uint64_t max_bytes,
                  std::string& bytes) const override {
    return files_.Read(path, max_bytes, bytes);
  }

  bool Replace(const std::string& path, const std::string& bytes) override {
    const std::wstring wide = WideFromUtf8(path);
    const std::wstring part = wide + L".part";
    MakeFolders(wide);
    // Share mode 0 makes a second writer to the same path fail here, and it returns without
    // deleting the first one's part file. CREATE_ALWAYS overwrites one left by an interrupted run.
    Handle file(CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return false;
    const bool written = WriteAll(file.get(), bytes);
    // Close comes first: the file was opened without sharing, so it could not be moved or deleted
    // while open.
    if (!file.Close() || !written ||
        !MoveFileExW(part.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      DeleteFileW(part.c_str());
      return false;
    }
    return true;
  }

  void Remove(const std::string& path) override { DeleteFileW(WideFromUtf8(path).c_str()); }

  std::vector<FolderFile> List(const std::string& folder) const override {
    std::vector<FolderFile> files;
    WIN32_FIND_DATAW found = {};
    const HANDLE search = FindFirstFileW((WideFromUtf8(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    // FindFirstFileW has already filled in the first entry, hence the test at the end. The
    // continue below jumps to that test, so the search still advances.
    do {
      if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) continue;
      files.push_back({Utf8FromWide(found.cFileName),
                       (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
                       Seconds(found.ftLastWriteTime)});
    } while (FindNextFileW(search, &found));
    // A search handle needs FindClose, not CloseHandle, so the Handle class does not fit it.
    FindClose(search);
    return files;
  }

 private:
  Win32FileSystem files_{PathText::Utf8};
};

}  // namespace

FolderFiles& SystemFolderFiles() {
  static Win32FolderFiles files;
  return files;
}

}  // namespace querlo
