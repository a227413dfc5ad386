/*
 * Lets the system's SQLite read a database that the caller holds as bytes in memory. ReadKeywords
 * spills the bytes to a temporary file, passes its path and a table of linked SQLite functions to
 * ReadKeywordRows, and returns that function's result.
 */
#include "import/keyword_database_sqlite.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

#include "import/sqlite_keywords.h"

namespace querlo::import {

namespace {

// A file made by mkstemp, readable by its owner only, removed when the scope ends.
class TempCopy {
 public:
  explicit TempCopy(const std::string& bytes) {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/querlo-webdata.XXXXXX";
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) {
      // The destructor unlinks any non-empty path, so a template that never became a file is
      // cleared.
      path_.clear();
      return;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
      // write may take fewer bytes than asked, so each turn resumes at written.
      const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    // close comes first in the condition so that the descriptor is released even after a short
    // write.
    ok_ = ::close(fd) == 0 && written == bytes.size();
  }
  ~TempCopy() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TempCopy(const TempCopy&) = delete;
  TempCopy& operator=(const TempCopy&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool ok_ = false;
};

SqliteCalls LibraryCalls() {
  SqliteCalls calls;
  calls.open_v2 = &sqlite3_open_v2;
  calls.close = &sqlite3_close;
  calls.prepare_v2 = &sqlite3_prepare_v2;
  calls.step = &sqlite3_step;
  calls.column_text = &sqlite3_column_text;
  calls.column_bytes = &sqlite3_column_bytes;
  calls.finalize = &sqlite3_finalize;
  return calls;
}

}  // namespace

DatabaseRead SystemKeywordDatabase::ReadKeywords(const std::string& database, std::size_t most,
                                                 std::vector<BrowserKeyword>& rows) const {
  const TempCopy copy(database);
  if (!copy.ok()) return DatabaseRead::kUnreadable;
  return ReadKeywordRows(LibraryCalls(), copy.path(), most, rows);
}

}  // namespace querlo::import
