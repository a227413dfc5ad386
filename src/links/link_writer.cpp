#include "links/link_writer.h"

#include <utf8.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "links/link_lines.h"
#include "links/link_reader.h"

namespace querlo::links {

namespace {

constexpr int kReadings = 3;  // a file that changes at every reading is given up

const char kAsItWas[] = "\r\nThe link file is as it was.";

// Where the text sits in the file's bytes and in what units, so that a line end is found as a
// character: in UTF-16 a CR is the unit 0x000D, and the byte 0x0D may be half of another one.
// Every legacy code page Windows has keeps 0x0D and 0x0A out of its trail bytes.
struct Layout {
  TextEncoding encoding = TextEncoding::Utf8;
  std::size_t start = 0;  // past a byte-order mark
  std::size_t unit = 1;
  bool big_endian = false;
  bool as_bytes = false;  // the program's texts are the code page's: added as they are
};

Layout LayoutOf(std::string_view bytes, const LegacyCodePage& legacy) {
  Layout layout;
  if (!legacy.TextsAreUtf8()) {
    layout.encoding = TextEncoding::Legacy;
    layout.as_bytes = true;
    return layout;
  }
  layout.encoding = EncodingOf(bytes);
  switch (layout.encoding) {
    case TextEncoding::Utf8Marked:
    case TextEncoding::Utf8MarkedBroken:
      layout.start = 3;
      break;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      layout.start = 2;
      layout.unit = 2;
      layout.big_endian = layout.encoding == TextEncoding::Utf16Be;
      break;
    default:
      break;
  }
  return layout;
}

unsigned UnitAt(std::string_view bytes, std::size_t at, const Layout& layout) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (layout.unit == 1) return byte(at);
  return layout.big_endian ? (byte(at) << 8 | byte(at + 1)) : (byte(at + 1) << 8 | byte(at));
}

// The file's lines as the reader sees them, by where each begins in the bytes.
struct RawLines {
  std::vector<std::size_t> begins;  // one for each line, then the end of the bytes
  bool terminated = false;          // the last line has a line end
  std::string line_end = "\r\n";    // the file's own: that of its first line
};

RawLines LinesOf(std::string_view bytes, const Layout& layout) {
  RawLines lines;
  const std::size_t end = bytes.size() - (bytes.size() - layout.start) % layout.unit;
  bool first_end = true;
  std::size_t at = layout.start;
  if (at < end) lines.begins.push_back(at);
  while (at < end) {
    if (UnitAt(bytes, at, layout) != '\r') {
      at += layout.unit;
      continue;
    }
    at += layout.unit;
    const bool lf = at < end && UnitAt(bytes, at, layout) == '\n';
    if (lf) at += layout.unit;
    if (first_end) lines.line_end = lf ? "\r\n" : "\r";
    first_end = false;
    if (at < end) lines.begins.push_back(at);
    lines.terminated = at == end;
  }
  lines.begins.push_back(bytes.size());
  return lines;
}

// The UTF-8 text in the file's own encoding; none, with the character, where the code page
// lacks one.
std::optional<std::string> Encode(std::string_view text, const Layout& layout,
                                  const LegacyCodePage& legacy, std::string& missing) {
  if (layout.as_bytes) return std::string(text);
  switch (layout.encoding) {
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
      std::u16string units;
      utf8::utf8to16(text.begin(), text.end(), std::back_inserter(units));
      std::string bytes;
      for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += layout.big_endian ? high : low;
        bytes += layout.big_endian ? low : high;
      }
      return bytes;
    }
    case TextEncoding::Legacy:
      return legacy.FromUtf8(text, missing);
    default:
      return std::string(text);
  }
}

std::string CodePageText(const std::string& missing, unsigned number) {
  auto at = missing.begin();
  const std::uint32_t code = missing.empty() ? 0xFFFD : utf8::unchecked::next(at);
  char point[16];
  std::snprintf(point, sizeof point, "U+%04X", static_cast<unsigned>(code));
  const std::string page = number ? "code page " + std::to_string(number) : "legacy code page";
  return "The link file is saved in the " + page + ", which has no character \u201C" + missing +
         "\u201D (" + point +
         "). Save the link file as UTF-8 in your editor (in Notepad: Save As, Encoding UTF-8), "
         "then add again." +
         kAsItWas;
}

bool HoldsLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Why the engine cannot go into a link file as it stands, or empty.
std::string ProblemOf(const NewEngine& engine) {
  if (!IsEngineLine(engine.line) || HoldsLineBreak(engine.line))
    return "This is no engine line: \"" + engine.line + "\"";
  if (IsBlank(engine.category) || IsEngineLine(engine.category) || HoldsLineBreak(engine.category))
    return "This cannot be a category: \"" + engine.category + "\"";
  return {};
}

// The last line of the text, or none for an empty text.
std::optional<std::string_view> LastLine(std::string_view text) {
  LineSplitter lines(text);
  std::optional<std::string_view> last;
  std::string_view line;
  while (lines.Next(line)) last = line;
  return last;
}

// The UTF-8 texts to put in, by where they go in the bytes: below each category's line, and
// the new categories at the end.
std::map<std::size_t, std::string> Insertions(std::string_view text, const RawLines& lines,
                                              const std::vector<NewEngine>& engines,
                                              std::size_t& new_categories) {
  const std::string& end_of_line = lines.line_end;
  const std::size_t end = lines.begins.back();
  std::map<std::size_t, std::string> pieces;
  std::vector<std::pair<std::string, std::string>> fresh;  // category, its lines
  std::map<std::string, std::optional<std::size_t>> headers;
  for (const NewEngine& engine : engines) {
    auto found = headers.find(engine.category);
    if (found == headers.end()) {
      const auto header = FindHeaderLine(text, engine.category);
      found =
          headers.emplace(engine.category, header ? std::optional(header->number) : std::nullopt)
              .first;
    }
    if (found->second) {
      // Line numbers count from 1: the line below the header begins at begins[number].
      const std::size_t below = *found->second;
      if (below < lines.begins.size() - 1) {
        pieces[lines.begins[below]] += engine.line + end_of_line;
      } else {  // the header is the last line: its own line end comes first, and no other
        pieces[end] += (lines.terminated ? "" : end_of_line) + engine.line;
        if (lines.terminated) pieces[end] += end_of_line;
      }
      continue;
    }
    auto block = std::find_if(fresh.begin(), fresh.end(),
                              [&](const auto& entry) { return entry.first == engine.category; });
    if (block == fresh.end()) {
      fresh.emplace_back(engine.category, "");
      block = fresh.end() - 1;
    }
    block->second += engine.line + end_of_line;
  }
  new_categories = fresh.size();
  if (fresh.empty()) return pieces;
  std::string tail;
  const auto last = LastLine(text);
  if (last && !lines.terminated) tail += end_of_line;
  if (last && !IsBlank(*last)) tail += end_of_line;
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    if (i > 0) tail += end_of_line;
    tail += fresh[i].first + end_of_line + fresh[i].second;
  }
  pieces[end] += tail;
  return pieces;
}

}  // namespace

std::string NotSavedText(SaveFailure failure, const std::string& detail, const std::string& path,
                         std::string_view file) {
  const std::string the = "The " + std::string(file);
  std::string why;
  switch (failure) {
    case SaveFailure::ReadOnly:
      why = the + " is read-only, so nothing was added:";
      break;
    case SaveFailure::DiskFull:
      why = "The disk is full, so nothing was added to the " + std::string(file) + ":";
      break;
    case SaveFailure::FolderGone:
      why = the + "'s folder is not there any more, so nothing was added:";
      break;
    case SaveFailure::InUse:
      why = "Another program is using the " + std::string(file) + ", so nothing was added:";
      break;
    default:
      why = the + " could not be written" + (detail.empty() ? "" : " (" + detail + ")") +
            ", so nothing was added:";
      break;
  }
  return why + "\r\n" + path + "\r\n" + the + " is as it was.";
}

bool AddToLinkBytes(std::string_view bytes, const LegacyCodePage& legacy,
                    const std::vector<NewEngine>& engines, std::string& written,
                    WriteResult& result) {
  result = WriteResult{};
  for (const NewEngine& engine : engines) {
    const std::string problem = ProblemOf(engine);
    if (problem.empty()) continue;
    result.outcome = WriteOutcome::Refused;
    result.message = problem + kAsItWas;
    return false;
  }
  const Layout layout = LayoutOf(bytes, legacy);
  std::string text(bytes);
  const std::size_t start = DecodeLinkText(text, layout.encoding, legacy);
  const RawLines lines = LinesOf(bytes, layout);
  const auto pieces =
      Insertions(std::string_view(text).substr(start), lines, engines, result.categories_added);

  written.clear();
  written.reserve(bytes.size() + bytes.size() / 8);
  std::size_t copied = 0;
  for (const auto& [at, piece] : pieces) {
    std::string missing;
    const auto encoded = Encode(piece, layout, legacy, missing);
    if (!encoded) {
      result.outcome = WriteOutcome::CodePage;
      result.message = CodePageText(missing, legacy.Number());
      return false;
    }
    written.append(bytes.substr(copied, at - copied));
    written += *encoded;
    copied = at;
  }
  written.append(bytes.substr(copied));
  return true;
}

WriteResult AddToLinkFile(const LinkWriterHost& host, const std::string& path,
                          const std::vector<NewEngine>& engines) {
  WriteResult result;
  if (engines.empty()) return result;
  std::string bytes, again, written;
  FileStamp stamp, stamp_again;
  const auto unreadable = [&] {
    result.outcome = WriteOutcome::Unreadable;
    result.message = "The link file could not be read, so nothing was added:\r\n" + path;
    return result;
  };
  if (host.files.ReadStamped(path, kMaxLinkFileBytes, bytes, stamp, ReadRoom::Exact) !=
      ReadResult::Done)
    return unreadable();
  for (int reading = 0; reading < kReadings; ++reading) {
    if (!AddToLinkBytes(bytes, host.legacy, engines, written, result)) return result;
    // Looked at again just before the write: what an editor saved meanwhile is what the
    // engines go into.
    if (host.files.ReadStamped(path, kMaxLinkFileBytes, again, stamp_again, ReadRoom::Exact) !=
        ReadResult::Done)
      return unreadable();
    if (again == bytes && stamp_again.size == stamp.size &&
        stamp_again.write_time == stamp.write_time) {
      const SaveResult saved = host.saver.Save(path, written);
      if (saved.Saved()) return result;
      result.outcome = WriteOutcome::NotSaved;
      result.failure = saved.failure;
      result.message = NotSavedText(saved.failure, saved.detail, path);
      return result;
    }
    bytes.swap(again);
    stamp = stamp_again;
  }
  result.outcome = WriteOutcome::Changing;
  result.message =
      "The link file kept changing while Querlo added to it, so nothing was added:\r\n" + path +
      kAsItWas;
  return result;
}

}  // namespace querlo::links
