// A browser's own search engines: Chrome, Edge, Brave and Vivaldi keep them in each profile's
// `Web Data`, an SQLite database whose table `keywords` has `short_name`, `keyword` and `url`
// (with "{searchTerms}" for the terms).
//
// The browser holds the file open while it runs, so it is never opened where it lies: its
// bytes are read (within a bound) and the database behind the seam below opens a copy of
// them. SQLite itself is the platform's: Windows' own winsqlite3.dll in the program, found at
// run time, and Debian's libsqlite3 in the Linux companion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_entry.h"
#include "platform/file_system.h"

namespace querlo::import {

// Far beyond a profile's engines and their autofill neighbours in the same file.
constexpr std::uint64_t kMostWebDataBytes = 64u << 20;
constexpr std::size_t kMostBrowserEngines = 10000;

struct BrowserKeyword {
  std::string short_name;
  std::string keyword;
  std::string url;
};

enum class DatabaseRead {
  kDone,
  kNoSqlite,    // the system has no SQLite to read it with
  kUnreadable,  // not an SQLite database, or a damaged one, or the copy could not be made
  kNoKeywords,  // no table `keywords` with those columns
  kTooMany,     // more than the most asked for
};

// The seam to SQLite.
class KeywordDatabase {
 public:
  virtual ~KeywordDatabase() = default;
  // False when the system has no SQLite: the browsers are then not offered as a source.
  virtual bool Available() const = 0;
  // The rows of `keywords` of the database whose bytes are `database`, in the table's order:
  // at most `most` of them, else kTooMany and none.
  virtual DatabaseRead ReadKeywords(const std::string& database, std::size_t most,
                                    std::vector<BrowserKeyword>& rows) const = 0;
};

// The engines of the `Web Data` file at `path`, all under `category`.
SourceEntries ReadBrowserEngines(const FileSystem& files, const std::string& path,
                                 const KeywordDatabase& database, const std::string& category);

// A browser's template in the link file's form: "{searchTerms}" becomes "|1|",
// "{inputEncoding}" and "{outputEncoding}" "UTF-8"; an optional parameter ("{name?}") and the
// browser's own ("{google:...}", which the browser fills for itself) are dropped. Any other
// parameter cannot be filled: `other_parameter` is then set.
std::string BrowserTemplate(std::string_view url, bool& other_parameter);

}  // namespace querlo::import
