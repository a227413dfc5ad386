// The keyword database over winsqlite3.dll, which Windows 10 and later carry in System32. It
// is looked up there alone, at run time: a program that linked it would not start on an
// older Windows, and one that searched its own folder first could load a planted DLL.
#pragma once

#include "import/browser_engines.h"
#include "import/sqlite_keywords.h"

namespace querlo::import {

class WinSqliteKeywordDatabase : public KeywordDatabase {
 public:
  WinSqliteKeywordDatabase();
  ~WinSqliteKeywordDatabase() override;
  WinSqliteKeywordDatabase(const WinSqliteKeywordDatabase&) = delete;
  WinSqliteKeywordDatabase& operator=(const WinSqliteKeywordDatabase&) = delete;

  bool Available() const override { return calls_.Complete(); }
  // The bytes are written to a file of their own in the user's temporary folder, removed after.
  DatabaseRead ReadKeywords(const std::string& database, std::size_t most,
                            std::vector<BrowserKeyword>& rows) const override;

 private:
  void* module_ = nullptr;  // HMODULE
  SqliteCalls calls_;
};

}  // namespace querlo::import
