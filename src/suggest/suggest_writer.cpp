/*
 * Builds the new content of Suggest.txt in memory, as the old bytes with one line inserted, and
 * hands the whole of it to the saver. LinesOf finds where each line begins, and ReadSuggestText
 * then parses each line alone, so prefixes are compared under the rules that file's reader
 * applies.
 */
#include "suggest/suggest_writer.h"

#include "links/link_writer.h"
#include "suggest/suggest_table.h"

namespace querlo::suggest {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// `begin` counts from the start of the whole file, byte-order mark included; `text` points into
// those bytes and is invalid once they change.
struct Line {
  std::size_t begin = 0;
  std::string_view text;
};

// Lines as ReadSuggestText splits them: at CR LF, CR or LF.
std::vector<Line> LinesOf(std::string_view bytes, std::size_t from, std::string& line_end,
                          bool& terminated) {
  std::vector<Line> lines;
  line_end.clear();
  terminated = true;
  std::size_t at = from;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    lines.push_back(
        {at, bytes.substr(at, end == std::string_view::npos ? bytes.size() - at : end - at)});
    if (end == std::string_view::npos) {
      terminated = false;
      break;
    }
    // At a CR that is the last byte, compare sees one character only, so the length is 1.
    const std::size_t length = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    if (line_end.empty()) line_end = std::string(bytes.substr(end, length));
    at = end + length;
  }
  if (line_end.empty()) line_end = "\r\n";
  return lines;
}

}  // namespace

std::string AddSuggestLine(const FileSystem& files, const FileSaver& saver, const std::string& path,
                           std::string_view prefix, std::string_view address) {
  std::string bytes;
  if (files.Exists(path) && files.Read(path, kMaxSuggestFileBytes, bytes) != ReadResult::Done)
    return "The suggestion file could not be read, so its line was not added:\r\n" + path;
  // With a mark the first line begins at 3, so a line put before it still follows the mark.
  const std::size_t from = bytes.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0 ? 3 : 0;
  std::string line_end;
  bool terminated = true;
  const std::vector<Line> lines = LinesOf(bytes, from, line_end, terminated);
  const std::string line = std::string(prefix) + "|||" + std::string(address);
  std::size_t insert_at = bytes.size();
  // After an unterminated last line "a|||b", this appends CR LF, the new line and CR LF.
  std::string insert = (terminated ? "" : line_end) + line + line_end;
  for (const Line& existing : lines) {
    const auto entries = ReadSuggestText(existing.text);
    if (entries.empty() || entries.front().prefix != prefix) continue;
    // Only the first line with the prefix decides: a later one with this address would lose the
    // tie to it.
    if (entries.front().address == address) return {};
    insert_at = existing.begin;
    insert = line + line_end;
    break;
  }
  bytes.insert(insert_at, insert);
  const SaveResult saved = saver.Save(path, bytes);
  if (saved.Saved()) return {};
  return links::NotSavedText(saved.failure, saved.detail, path, "suggestion file");
}

}  // namespace querlo::suggest
