// The one query of a browser's `Web Data`, over whichever SQLite the platform has: its calls
// come in a table, filled from Debian's libsqlite3 on Linux and, in the program, from
// winsqlite3.dll found at run time. The query and its bounds are written once, here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/browser_engines.h"

// SQLite's own handle types, left opaque; the same names as its header's, so the Linux side
// can fill the table with SQLite's functions as they are.
struct sqlite3;
struct sqlite3_stmt;

namespace querlo::import {

// Windows' winsqlite3.dll exports its calls as __stdcall, where 32-bit x86 tells the two
// conventions apart; SQLite built for Linux uses the C convention.
#if defined(_WIN32) && !defined(_WIN64)
#define QUERLO_SQLITE_CALL __stdcall
#else
#define QUERLO_SQLITE_CALL
#endif

struct SqliteCalls {
  int(QUERLO_SQLITE_CALL* open_v2)(const char*, sqlite3**, int, const char*) = nullptr;
  int(QUERLO_SQLITE_CALL* close)(sqlite3*) = nullptr;
  int(QUERLO_SQLITE_CALL* prepare_v2)(sqlite3*, const char*, int, sqlite3_stmt**,
                                      const char**) = nullptr;
  int(QUERLO_SQLITE_CALL* step)(sqlite3_stmt*) = nullptr;
  const unsigned char*(QUERLO_SQLITE_CALL* column_text)(sqlite3_stmt*, int) = nullptr;
  int(QUERLO_SQLITE_CALL* column_bytes)(sqlite3_stmt*, int) = nullptr;
  int(QUERLO_SQLITE_CALL* finalize)(sqlite3_stmt*) = nullptr;

  bool Complete() const {
    return open_v2 && close && prepare_v2 && step && column_text && column_bytes && finalize;
  }
};

// Reads the rows of `keywords` from the database file at `path` (UTF-8), opened read-only:
// at most `most`, else kTooMany. `keywords` must be a table: a view could run any query.
DatabaseRead ReadKeywordRows(const SqliteCalls& sqlite, const std::string& path, std::size_t most,
                             std::vector<BrowserKeyword>& rows);

}  // namespace querlo::import
