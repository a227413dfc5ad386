/*
 * Builds real SQLite databases, puts their bytes into a fake file store and checks what
 * ReadBrowserEngines makes of them: entries with converted templates, counts of skipped rows, or a
 * refusal without entries. OfferedSources is then checked on the same kind of store, where the
 * profiles it lists depend on the files present and on whether the given KeywordDatabase says that
 * SQLite is available.
 */
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fakes.h"
#include "import/browser_engines.h"
#include "import/import_sources.h"
#include "import/keyword_database_sqlite.h"

namespace querlo::import {
namespace {

using fakes::FakeFiles;

// A database made with SQLite by the test, given as its bytes.
std::string DatabaseBytes(const std::string& sql) {
  // mkstemp writes the chosen name over the six X's, so this has to be a writable array and not a
  // pointer to a literal.
  char path[] = "/tmp/querlo-webdata-test.XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  // Only the name is needed: SQLite opens the empty file itself and treats zero bytes as a new
  // database.
  close(fd);
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path, &db), SQLITE_OK);
  char* error = nullptr;
  // Runs all statements in the text. On failure SQLite allocates the message, which is why it is
  // freed below; sqlite3_free accepts null.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
  // Read after sqlite3_close, when the connection has finished with the file.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(path);
  return bytes;
}

// favicon_url is NOT NULL, so the inserts pass an empty string for it; id is left out and SQLite
// numbers the rows.
constexpr const char* kKeywordsTable =
    "CREATE TABLE keywords (id INTEGER PRIMARY KEY, short_name VARCHAR NOT NULL, "
    "keyword VARCHAR NOT NULL, favicon_url VARCHAR NOT NULL, url VARCHAR NOT NULL);";

// {searchTerms} turns into |1| and {inputEncoding} into UTF-8, while the {google:...} parameters
// and the optional {startPage?} turn into nothing. {count} is neither known nor optional, so of
// the four rows Odd is skipped and three remain.
TEST(WebData, ReadsTheBrowsersEnginesFromACopy) {
  FakeFiles files;
  files.files["Web Data"] = DatabaseBytes(
      std::string(kKeywordsTable) +
      "INSERT INTO keywords (short_name, keyword, favicon_url, url) VALUES "
      "('Google', 'google.com', '', '{google:baseURL}search?q={searchTerms}&{google:RLZ}'),"
      "('Tube', 'yt', '', 'https://tube.example/results?q={searchTerms}&ie={inputEncoding}'),"
      "('Wiki', 'w', '', 'https://wiki.example/?s={searchTerms}&p={startPage?}'),"
      "('Odd', 'o', '', 'https://odd.example/?s={searchTerms}&n={count}');");
  const SystemKeywordDatabase database;
  const SourceEntries read = ReadBrowserEngines(files, "Web Data", database, "Chrome: Work");
  ASSERT_EQ(read.refusal, "");
  ASSERT_EQ(read.entries.size(), 3u);
  EXPECT_EQ(read.entries[0].url_template, "search?q=|1|&");  // no web address: the rules skip it
  EXPECT_EQ(read.entries[1].name, "Tube");
  EXPECT_EQ(read.entries[1].keyword, "yt");
  EXPECT_EQ(read.entries[1].url_template, "https://tube.example/results?q=|1|&ie=UTF-8");
  EXPECT_EQ(read.entries[1].category, "Chrome: Work");
  EXPECT_EQ(read.entries[2].url_template, "https://wiki.example/?s=|1|&p=");
  EXPECT_EQ(read.skipped.Of(Skip::kOtherParameter), 1u);
}

TEST(WebData, RefusesWhatHoldsNoEngines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string refusal;
  };
  std::string many = kKeywordsTable;
  // One row more than kMostBrowserEngines. The rows are identical, so repeated engines count
  // towards the limit too.
  for (std::size_t i = 0; i <= kMostBrowserEngines; ++i)
    many +=
        "INSERT INTO keywords (short_name, keyword, favicon_url, url) VALUES "
        "('e', 'k', '', 'https://e.example/?q={searchTerms}');";
  // The first case begins with the words of SQLite's file header but has no database behind them.
  // The view offers short_name, keyword and url, so a query for these would succeed, and the
  // refusal has to come from its being a view. The many inserts share one transaction, since
  // otherwise SQLite would commit each of them separately.
  const Case cases[] = {
      {"no database", "SQLite format 3 but no more",
       "The file is not a database that can be read."},
      {"no table", DatabaseBytes("CREATE TABLE autofill (name VARCHAR);"),
       "The file holds no search engines of a browser."},
      {"a view, which could run any query",
       DatabaseBytes("CREATE VIEW keywords AS SELECT 'a' AS short_name, 'b' AS keyword, "
                     "'https://x/?q={searchTerms}' AS url;"),
       "The file holds no search engines of a browser."},
      {"other columns", DatabaseBytes("CREATE TABLE keywords (name VARCHAR);"),
       "The file holds no search engines of a browser."},
      {"too many", DatabaseBytes("BEGIN;" + many + "COMMIT;"),
       "The file holds more than 10000 search engines."},
  };
  const SystemKeywordDatabase database;
  for (const Case& c : cases) {
    FakeFiles files;
    files.files["Web Data"] = c.bytes;
    const SourceEntries read = ReadBrowserEngines(files, "Web Data", database, "C");
    EXPECT_EQ(read.refusal, c.refusal) << c.what;
    EXPECT_TRUE(read.entries.empty()) << c.what;
  }
}

// Answers like a system without SQLite, so that this case can be tested where the library is
// present. A read leaves the output vector untouched.
class NoSqlite : public KeywordDatabase {
 public:
  bool Available() const override { return false; }
  DatabaseRead ReadKeywords(const std::string&, std::size_t,
                            std::vector<BrowserKeyword>&) const override {
    return DatabaseRead::kNoSqlite;
  }
};

TEST(WebData, OffersEachProfileByItsNameOnlyWhereSqliteIs) {
  FakeFiles files;
  const std::string chrome = "/home/u/.config/google-chrome";
  // Labels come from info_cache, keyed by folder: the folder Profile 2 is shown as Work.
  files.files[chrome + "/Local State"] =
      R"({"profile":{"info_cache":{"Default":{"name":"Person 1"},"Profile 2":{"name":"Work"},)"
      R"("Profile 3":{"name":"Gone"}}}})";
  // Profile 3 has a name and a Preferences file but gets no Web Data, which keeps it off the list.
  for (const char* folder : {"/Default/", "/Profile 2/", "/Profile 3/"})
    files.files[chrome + folder + "Preferences"] = "{}";
  // These bytes are no database, so the list goes by the file being there and not by its content.
  files.files[chrome + "/Default/Web Data"] = "db";
  files.files[chrome + "/Profile 2/Web Data"] = "db";
  const auto homes = BrowserHomes("/home/u/.config", false);

  std::vector<std::string> offered;
  for (const ImportSource& s : OfferedSources(files, SystemKeywordDatabase(), homes))
    offered.push_back(s.label + "|" + s.path);
  EXPECT_EQ(offered, (std::vector<std::string>{
                         "A list of search shortcuts|",
                         "Chrome: Person 1|" + chrome + "/Default/Web Data",
                         "Chrome: Work|" + chrome + "/Profile 2/Web Data",
                         "An OpenSearch description file|",
                     }));
  // Four entries less the two Chrome profiles leave 2.
  EXPECT_EQ(OfferedSources(files, NoSqlite(), homes).size(), 2u);
  EXPECT_EQ(BrowserHomes("C:\\Users\\u\\AppData\\Local", true)[1].folder,
            "C:\\Users\\u\\AppData\\Local\\Microsoft\\Edge\\User Data");
}

}  // namespace
}  // namespace querlo::import
