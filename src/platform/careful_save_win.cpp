/*
 * Saves a file in stages: it looks at what stands at the path, writes and flushes the new bytes
 * under a temporary name, then swaps them in, with ReplaceFileW where a file exists and a plain
 * move where none does. The stages hand back Windows error codes, and FromError turns the one that
 * ended the save into a SaveFailure with the system's text.
 */
#include "platform/careful_save_win.h"

#include <windows.h>

#include <string>

#include "platform/wide_text_win.h"

namespace querlo {

namespace {

std::string SystemWords(DWORD error) {
  wchar_t* words = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, so LocalFree must release it. If there is no text, the length is 0 and the result is
  // such as "error 5".
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text(words ? words : L"", length);
  if (words) LocalFree(words);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  return text.empty() ? "error " + std::to_string(error) : Utf8FromWide(text);
}

SaveResult FromError(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {SaveFailure::DiskFull, SystemWords(error)};
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY:
      return {SaveFailure::FolderGone, SystemWords(error)};
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return {SaveFailure::ReadOnly, SystemWords(error)};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return {SaveFailure::InUse, SystemWords(error)};
    default:
      return {SaveFailure::Failed, SystemWords(error)};
  }
}

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  bool Close() {
    const HANDLE handle = handle_;
    // Cleared before closing, so that the destructor does not close the same handle again.
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// The new version, flushed, under the temporary name; ERROR_SUCCESS or what stopped it.
DWORD WriteTemporary(const std::wstring& temporary, std::string_view bytes) {
  // CREATE_ALWAYS takes over a temporary file left by a crash, and the share mode of 0 keeps other
  // programs out while it is written.
  OwnedHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return GetLastError();
  while (!bytes.empty()) {
    // WriteFile counts in a DWORD, which a size_t may exceed, so at most 1 MiB goes at a time: 2.5
    // MiB takes three full writes.
    const DWORD chunk = bytes.size() < (1u << 20) ? static_cast<DWORD>(bytes.size()) : 1u << 20;
    DWORD wrote = 0;
    // A write of no bytes counts as a failure, or the loop could go on forever. The last error may
    // then be 0, which would read as success, hence the fallback below.
    if (!WriteFile(file.get(), bytes.data(), chunk, &wrote, nullptr) || wrote == 0) {
      const DWORD error = GetLastError();
      // The handle shares nothing, so the file can be deleted only after it is closed.
      file.Close();
      DeleteFileW(temporary.c_str());
      return error ? error : ERROR_WRITE_FAULT;
    }
    bytes.remove_prefix(wrote);
  }
  if (!FlushFileBuffers(file.get()) || !file.Close()) {
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    return error;
  }
  return ERROR_SUCCESS;
}

// Where ReplaceFileW cannot be used: the backup as a copy, then the new version moved over
// the file in one step. The file's attributes are then the new file's own.
DWORD MoveIntoPlace(const std::wstring& path, const std::wstring& temporary,
                    const std::wstring& backup) {
  // The copy must come first, because the move destroys the version before. FALSE lets it
  // overwrite an older backup.
  if (!CopyFileW(path.c_str(), backup.c_str(), FALSE)) return GetLastError();
  if (!MoveFileExW(temporary.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return GetLastError();
  return ERROR_SUCCESS;
}

DWORD ReplaceExisting(const std::wstring& path, const std::wstring& temporary,
                      const std::wstring& backup) {
  // The flag lets the replacement go ahead even when the old file's attributes or access list
  // cannot be carried over.
  if (ReplaceFileW(path.c_str(), temporary.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr))
    return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  switch (error) {
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      // The file already has the backup's name and the new version could not take its place:
      // it goes back.
      MoveFileExW(backup.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
      return error;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return error;
    // If the move fails too, the error from ReplaceFileW is the one reported.
    default:
      // ERROR_UNABLE_TO_MOVE_REPLACEMENT, or a file system without ReplaceFileW's support: the
      // file is untouched, so the move can still be tried.
      return MoveIntoPlace(path, temporary, backup) == ERROR_SUCCESS ? ERROR_SUCCESS : error;
  }
}

}  // namespace

SaveResult Win32FileSaver::Save(const std::string& path, std::string_view bytes) const {
  const std::wstring wide = paths_ == PathText::Utf8 ? WideFromUtf8(path) : WideFromAnsi(path);
  // The two suffixes must match TemporaryPathOf and BackupPathOf.
  const std::wstring temporary = wide + L".querlo-new";
  const std::wstring backup = wide + L".bak";

  const DWORD attributes = GetFileAttributesW(wide.c_str());
  const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
  // Only a missing file means a new one is to be made; a missing folder, for one, ends the save
  // here as FolderGone.
  if (!existed && GetLastError() != ERROR_FILE_NOT_FOUND) return FromError(GetLastError());
  if (existed && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return {SaveFailure::Failed, "not an ordinary file"};
  // Refused before anything is written, so no temporary file is left.
  if (existed && (attributes & FILE_ATTRIBUTE_READONLY)) return {SaveFailure::ReadOnly, ""};

  if (const DWORD error = WriteTemporary(temporary, bytes)) return FromError(error);
  // The move for a new file has no REPLACE_EXISTING: if a file has appeared there meanwhile, the
  // save fails instead of overwriting it without a backup.
  const DWORD error =
      existed
          ? ReplaceExisting(wide, temporary, backup)
          : (MoveFileExW(temporary.c_str(), wide.c_str(), MOVEFILE_WRITE_THROUGH) ? ERROR_SUCCESS
                                                                                  : GetLastError());
  if (error == ERROR_SUCCESS) return {};
  DeleteFileW(temporary.c_str());
  return FromError(error);
}

}  // namespace querlo
