// Which suggestion address an engine gets: the user's Suggest.txt, then a built-in table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace querlo {
class FileSystem;
}

namespace querlo::suggest {

// PREFIX|||ADDRESS: every engine whose URL template starts with PREFIX gets ADDRESS, with |1|
// for the terms. An empty ADDRESS gives those engines no suggestions.
struct SuggestEntry {
  std::string prefix;
  std::string address;
};

// What check-suggest reports about one line; `kind` is a short fixed word for scripts.
struct SuggestFinding {
  int line = 0;  // from 1
  std::string kind;
  std::string message;
};

// The name of the user's file, in the program's folder.
constexpr const char* kSuggestFileName = "Suggest.txt";
// A longer Suggest.txt is not read: the built-in table alone applies.
constexpr std::size_t kMaxSuggestFileBytes = 1024 * 1024;

// The built-in entries, for the engines of the shipped Main.txt whose sites answer
// suggestion requests.
const std::vector<SuggestEntry>& BuiltInEntries();

// The entries of a Suggest.txt, in file order. Lines end in CR LF, CR or LF; a byte-order mark
// is skipped; blank lines, lines starting with # and lines without ||| are left out. PREFIX
// and ADDRESS lose the blanks and tabs at their ends.
std::vector<SuggestEntry> ReadSuggestText(std::string_view text);

// The lines of a Suggest.txt that are not what their writer meant, in line order.
std::vector<SuggestFinding> CheckSuggestText(std::string_view text);

class SuggestTable {
 public:
  // The built-in entries alone.
  SuggestTable();
  // The user's entries, then the built-in ones.
  explicit SuggestTable(std::vector<SuggestEntry> user_entries);

  // The address of the longest prefix that the template starts with; on a tie the earlier
  // entry (so the user's). Nothing when no prefix matches or the match has no address.
  std::optional<std::string> AddressFor(std::string_view url_template) const;

 private:
  std::vector<SuggestEntry> entries_;
};

// The table with the user's file at `path` (missing, unreadable or too large: built-in only).
SuggestTable LoadSuggestTable(const FileSystem& files, const std::string& path);

}  // namespace querlo::suggest
