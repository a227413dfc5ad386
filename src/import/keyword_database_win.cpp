/*
 * Reads keyword rows through an SQLite found at run time instead of linked. The constructor loads
 * the DLL and fills calls_; ReadKeywords goes on only if that table is complete, writes the
 * database bytes to a temporary file and hands its path to ReadKeywordRows. The function pointers
 * hold only while the module stays loaded, so it is freed in the destructor.
 */
#include "import/keyword_database_win.h"

#include <windows.h>

#include <algorithm>

#include "platform/wide_text_win.h"

namespace querlo::import {

namespace {

// Not in the headers of a Windows before 8; Windows 10 and Wine know it.
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

// Call is deduced from the field, so the cast keeps its signature and calling convention; a
// missing export leaves null, which makes Available() false.
template <class Call>
void Find(HMODULE module, const char* name, Call& call) {
  call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A file of the user's temporary folder, removed when the scope ends.
class TempCopy {
 public:
  explicit TempCopy(const std::string& bytes) {
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"qlo", 0, name) == 0) return;
    // GetTempFileNameW, given 0, has already created the file, so the path is kept before the open
    // below and the destructor deletes it even if that open fails.
    path_ = name;
    const HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::size_t written = 0;
    while (written < bytes.size()) {
      // WriteFile counts in a DWORD, so the remainder is capped at 1 MiB before the cast; 2.5 MiB
      // takes at least three writes.
      const DWORD chunk =
          static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 20));
      DWORD n = 0;
      if (!WriteFile(file, bytes.data() + written, chunk, &n, nullptr) || n == 0) break;
      written += n;
    }
    ok_ = CloseHandle(file) && written == bytes.size();
  }
  ~TempCopy() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  TempCopy(const TempCopy&) = delete;
  TempCopy& operator=(const TempCopy&) = delete;

  bool ok() const { return ok_; }
  std::string Utf8Path() const { return Utf8FromWide(path_); }

 private:
  std::wstring path_;
  bool ok_ = false;
};

}  // namespace

WinSqliteKeywordDatabase::WinSqliteKeywordDatabase() {
  const HMODULE module = LoadLibraryExW(L"winsqlite3.dll", nullptr, kSearchSystem32);
  if (module == nullptr) return;
  module_ = module;
  Find(module, "sqlite3_open_v2", calls_.open_v2);
  Find(module, "sqlite3_close", calls_.close);
  Find(module, "sqlite3_prepare_v2", calls_.prepare_v2);
  Find(module, "sqlite3_step", calls_.step);
  Find(module, "sqlite3_column_text", calls_.column_text);
  Find(module, "sqlite3_column_bytes", calls_.column_bytes);
  Find(module, "sqlite3_finalize", calls_.finalize);
}

WinSqliteKeywordDatabase::~WinSqliteKeywordDatabase() {
  if (module_ != nullptr) FreeLibrary(static_cast<HMODULE>(module_));
}

DatabaseRead WinSqliteKeywordDatabase::ReadKeywords(const std::string& database, std::size_t most,
                                                    std::vector<BrowserKeyword>& rows) const {
  if (!Available()) return DatabaseRead::kNoSqlite;
  // ReadKeywordRows closes the database before it returns, so SQLite no longer has the file open
  // when this object deletes it.
  const TempCopy copy(database);
  if (!copy.ok()) return DatabaseRead::kUnreadable;
  return ReadKeywordRows(calls_, copy.Utf8Path(), most, rows);
}

}  // namespace querlo::import
