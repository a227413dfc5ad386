/*
 * Reads a keywords table through the caller's table of SQLite functions. ReadKeywordRows opens the
 * file, checks in the schema that the name is a table, then copies the rows out. Statement
 * finalizes its handle and the unique_ptr closes the connection, so early returns release both.
 * Statements are declared after the connection and so are destroyed first, as sqlite3_close
 * refuses while one is still open.
 */
#include "import/sqlite_keywords.h"

#include <memory>

namespace querlo::import {

namespace {

// SQLite's result codes and open flag, as its header defines them.
constexpr int kSqliteOk = 0;
constexpr int kSqliteRow = 100;
constexpr int kSqliteDone = 101;
constexpr int kSqliteOpenReadOnly = 0x00000001;

class Statement {
 public:
  Statement(const SqliteCalls& sqlite, sqlite3* db, const std::string& sql) : sqlite_(sqlite) {
    if (sqlite.prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != kSqliteOk) {
      if (statement_ != nullptr) sqlite.finalize(statement_);
      statement_ = nullptr;
    }
  }
  ~Statement() {
    if (statement_ != nullptr) sqlite_.finalize(statement_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return statement_ != nullptr; }
  int Step() { return sqlite_.step(statement_); }
  // column_text comes first, since it may convert the value to UTF-8, and column_bytes then gives
  // the length of that form. An SQL NULL becomes an empty string.
  std::string Text(int column) const {
    const unsigned char* text = sqlite_.column_text(statement_, column);
    const int bytes = sqlite_.column_bytes(statement_, column);
    if (text == nullptr || bytes <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
  }

 private:
  const SqliteCalls& sqlite_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

DatabaseRead ReadKeywordRows(const SqliteCalls& sqlite, const std::string& path, std::size_t most,
                             std::vector<BrowserKeyword>& rows) {
  rows.clear();
  sqlite3* opened = nullptr;
  const int open = sqlite.open_v2(path.c_str(), &opened, kSqliteOpenReadOnly, nullptr);
  // A failed open may still hand out a handle, which must be closed.
  const auto closer = [&sqlite](sqlite3* db) {
    if (db != nullptr) sqlite.close(db);
  };
  const std::unique_ptr<sqlite3, decltype(closer)> db(opened, closer);
  if (open != kSqliteOk) return DatabaseRead::kUnreadable;
  {
    // Reading the schema is where a file that is no database shows it.
    Statement kind(sqlite, db.get(), "SELECT type FROM sqlite_master WHERE name = 'keywords'");
    if (!kind.Prepared()) return DatabaseRead::kUnreadable;
    const int step = kind.Step();
    if (step == kSqliteDone) return DatabaseRead::kNoKeywords;
    if (step != kSqliteRow) return DatabaseRead::kUnreadable;
    if (kind.Text(0) != "table") return DatabaseRead::kNoKeywords;
  }
  // One row over the bound is asked for, to tell too many from just enough: with most = 2, LIMIT 3
  // lets a third row arrive and end in kTooMany.
  Statement select(
      sqlite, db.get(),
      "SELECT short_name, keyword, url FROM keywords LIMIT " + std::to_string(most + 1));
  // A table without one of these columns fails to prepare and counts as having no keywords.
  if (!select.Prepared()) return DatabaseRead::kNoKeywords;
  for (int step = select.Step(); step != kSqliteDone; step = select.Step()) {
    if (step != kSqliteRow) {
      // Rows read before the failure are dropped, so the caller gets no partial list.
      rows.clear();
      return DatabaseRead::kUnreadable;
    }
    if (rows.size() == most) {
      rows.clear();
      return DatabaseRead::kTooMany;
    }
    rows.push_back({select.Text(0), select.Text(1), select.Text(2)});
  }
  return DatabaseRead::kDone;
}

}  // namespace querlo::import
