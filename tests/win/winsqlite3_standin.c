/* The tests' stand-in for Windows' winsqlite3.dll: Debian's SQLite, built here as it is, and
   the calls the program and its tests make, exported under SQLite's own names with Windows'
   calling convention, __stdcall, as winsqlite3.dll has them (winsqlite3_standin.def). Only
   these wrappers are __stdcall: built so throughout, SQLite's calls through its own function
   pointers would no longer agree with the functions. Never shipped. */
#include "sqlite3.c"

int __stdcall standin_open(const char* name, sqlite3** db) {
  return sqlite3_open(name, db);
}
int __stdcall standin_open_v2(const char* name, sqlite3** db, int flags, const char* vfs) {
  return sqlite3_open_v2(name, db, flags, vfs);
}
int __stdcall standin_close(sqlite3* db) {
  return sqlite3_close(db);
}
int __stdcall standin_exec(sqlite3* db, const char* sql, int (*row)(void*, int, char**, char**),
                           void* context, char** error) {
  return sqlite3_exec(db, sql, row, context, error);
}
int __stdcall standin_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** statement,
                                 const char** tail) {
  return sqlite3_prepare_v2(db, sql, bytes, statement, tail);
}
int __stdcall standin_step(sqlite3_stmt* statement) {
  return sqlite3_step(statement);
}
const unsigned char* __stdcall standin_column_text(sqlite3_stmt* statement, int column) {
  return sqlite3_column_text(statement, column);
}
int __stdcall standin_column_bytes(sqlite3_stmt* statement, int column) {
  return sqlite3_column_bytes(statement, column);
}
int __stdcall standin_finalize(sqlite3_stmt* statement) {
  return sqlite3_finalize(statement);
}
