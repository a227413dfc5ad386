#include "links/link_reader.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "build_settings.h"
#include "links/link_lines.h"
#include "links/list_items.h"
#include "platform/scoped_flag.h"

namespace querlo {

namespace {

using links::LineSplitter;

constexpr const char* kClickGoText = "Click GO";

constexpr const char* kMissingFileTitle = "Error!";
constexpr const char* kMissingFileText = "Database Link File does not exist";
constexpr const char* kBlankPathTitle = "Error";
constexpr const char* kBlankPathText = "Missing Link File";
constexpr const char* kNotLinkFileText = " does not appear to be a Querlo link file";
constexpr const char* kNotALinkText = "Not formatted as a proper link.\r\n";
constexpr const char* kUnreadableText = "The link file could not be read.";
constexpr const char* kTooLargeReason =
    "It is larger than 64 MiB (67,108,864 bytes), the most a link file may hold.";
constexpr const char* kNoMemoryReason = "There is not enough memory to read it.";
constexpr const char* kShortenedText =
    "The link file has no line for this engine any more; it may have been changed. "
    "Please choose the category again.";

void Tell(LinkHost& host, MsgIcon icon, const std::string& text) {
  host.ui.MessageBox(icon, MsgButtons::Ok, kProductName, text);
}

// A failure that the user is told about even where an unreadable file passes in silence:
// without the message, an oversized file would look like an empty one.
void TellWhyUnread(LinkHost& host, ReadResult result) {
  if (result == ReadResult::TooLarge || result == ReadResult::NoMemory)
    Tell(host, MsgIcon::Exclamation, UnreadText(result));
}

// The list raises its Click at once, also for a selection made here; the flag tells the
// click handling that this one is not the user's.
void SelectByCode(LinkHost& host, int index) {
  const SuppressClicks by_code(host.globals.suppress_click);
  host.list.SetSelectedIndex(index);
}

// One entry for each item and one more, all empty.
void SizeDescriptions(LinkHost& host) {
  host.members.descriptions.Resize(static_cast<std::size_t>(std::max(host.list.Count(), 0)) + 1);
}

std::size_t NotNegative(int value) {
  return static_cast<std::size_t>(std::max(value, 0));
}

// Lists every category of the file.
void ListCategories(LinkHost& host, std::string_view bytes) {
  LineSplitter lines(bytes);
  std::string_view line;
  while (lines.Next(line)) {
    if (links::IsEngineLine(line)) continue;
    const std::string_view text = links::Trim(line);
    if (!text.empty()) host.list.Add(std::string(text));
  }
}

// Some line is an engine line exactly when the bytes hold "|||" anywhere, as no line end falls
// inside it. Known before listing, so a list that passes its items on as they come (the
// command line's) is never given items that are then taken back.
bool IsLinkFile(std::string_view bytes) {
  return links::Contains(bytes, links::kEngineMarker);
}

// Finds the category's header line and lists the engine block after it.
void ListEngines(LinkHost& host, std::string_view bytes, std::string_view category) {
  const auto header = links::FindHeaderLine(bytes, category);
  if (!header) return;
  // A file within the size limit has far fewer lines than an int holds.
  host.members.category_line = static_cast<int>(header->number);
  LineSplitter lines(bytes.substr(header->next_line));
  std::string_view line;
  while (lines.Next(line)) {
    const std::size_t bars = links::FindMarker(line, links::kEngineMark);
    if (bars == std::string_view::npos) break;
    host.list.Add(std::string(line.substr(0, bars)));
  }
}

// The descriptions run from the line after the header while lines hold "---", engine lines or
// not; entries past the array's end are dropped, so the reading stops there.
void ReadDescriptions(LinkHost& host) {
  LinkText file;
  if (ReadLinkFile(host, file) != ReadResult::Done) return;
  LineSplitter lines(file.text());
  const std::size_t header = NotNegative(host.members.category_line);
  if (lines.Skip(header) < header) return;
  auto& descriptions = host.members.descriptions;
  std::string_view line;
  for (std::size_t k = 1; k < descriptions.size() && lines.Next(line); ++k) {
    const auto description = links::DescriptionOf(line);
    if (!description) break;
    descriptions.Set(k, std::string(*description));
  }
}

// GO's reading of an engine's line (null when the file has no such line any more): its
// template, or nothing when there is none, and the user is told why.
std::optional<std::string> TemplateOf(LinkHost& host, const std::string_view* line) {
  if (line == nullptr) {
    Tell(host, MsgIcon::Exclamation, kShortenedText);
    return std::nullopt;
  }
  if (!links::IsEngineLine(*line)) {
    Tell(host, MsgIcon::Information, kNotALinkText + std::string(*line));
    return std::nullopt;
  }
  return std::string(links::SplitEngineLine(*line).url_template);
}

}  // namespace

ReadResult ReadLinkFile(LinkHost& host, LinkText& file, links::TextEncoding* encoding) {
  const std::string& path = host.globals.link_file;
  std::string& text = file.bytes;
  file.start = 0;
  FileStamp stamp;
  const ReadResult read =
      host.files.ReadStamped(path, kMaxLinkFileBytes, text, stamp, ReadRoom::ForGrowth);
  if (read != ReadResult::Done) return read;
  // Telling the encoding means checking the whole file for UTF-8: once for each version of it.
  links::EncodingMemo& memo = host.globals.link_encoding;
  std::optional<links::TextEncoding> found = memo.Recall(path, stamp, text);
  if (!found) {
    found = links::EncodingOf(text);
    memo.Remember(path, stamp, text, *found);
  }
  if (encoding != nullptr) *encoding = *found;
  try {
    // Legacy text grows into the room the file was read with, or beyond it, up to three times
    // its size.
    file.start = links::DecodeLinkText(text, *found, host.legacy, text.capacity());
  } catch (const std::bad_alloc&) {
    return ReadResult::NoMemory;
  }
  return ReadResult::Done;
}

std::string UnreadText(ReadResult result) {
  std::string text = kUnreadableText;
  if (result == ReadResult::TooLarge) text += std::string("\r\n") + kTooLargeReason;
  if (result == ReadResult::NoMemory) text += std::string("\r\n") + kNoMemoryReason;
  return text;
}

bool CheckLinkFile(LinkHost& host) {
  const std::string& path = host.globals.link_file;
  if (!host.files.Exists(path)) {
    host.ui.MessageBox(MsgIcon::Stop, MsgButtons::Ok, kMissingFileTitle, kMissingFileText);
    return true;
  }
  if (links::IsBlank(path)) {
    host.ui.MessageBox(MsgIcon::Stop, MsgButtons::Ok, kBlankPathTitle, kBlankPathText);
    return true;
  }
  return false;
}

bool LoadCategories(LinkHost& host) {
  host.ui.SetWaitCursor(true);
  host.list.Clear();
  host.list.Add(kHomePageItem);
  if (!CheckLinkFile(host)) {
    LinkText file;
    const ReadResult read = ReadLinkFile(host, file);
    if (read != ReadResult::Done) {
      TellWhyUnread(host, read);
      host.ui.SetWaitCursor(false);
      return false;
    }
    if (IsLinkFile(file.text())) {
      ListCategories(host, file.text());
      SelectByCode(host, 0);
    } else {
      Tell(host, MsgIcon::Exclamation, host.globals.link_file + kNotLinkFileText);
    }
    SizeDescriptions(host);
    host.members.descriptions.Set(0, kClickGoText);
  }
  host.ui.SetWaitCursor(false);
  return true;
}

bool LoadEngines(LinkHost& host) {
  if (CheckLinkFile(host)) return true;
  host.ui.SetWaitCursor(true);
  const std::string category = host.list.Item(host.list.SelectedIndex());
  host.list.Clear();
  host.label.SetText(std::string());
  host.list.Add(kUpToCategoriesItem);
  {
    LinkText file;
    const ReadResult read = ReadLinkFile(host, file);
    if (read != ReadResult::Done) {
      TellWhyUnread(host, read);
      host.ui.SetWaitCursor(false);
      return false;
    }
    ListEngines(host, file.text(), category);
  }
  SelectByCode(host, 0);
  host.ui.SetWaitCursor(false);
  host.ui.PumpEvents();
  // Handlers that ran in the pump may have changed the list: size for what it holds now.
  SizeDescriptions(host);
  ReadDescriptions(host);
  host.label.SetText(host.members.Description(host.list.SelectedIndex()));
  return true;
}

std::optional<std::string> LookupTemplate(LinkHost& host, int selected_index) {
  if (CheckLinkFile(host)) return std::nullopt;
  const std::size_t target = NotNegative(host.members.category_line) + NotNegative(selected_index);
  LinkText file;
  const ReadResult read = ReadLinkFile(host, file);
  if (read != ReadResult::Done) {
    Tell(host, MsgIcon::Exclamation, UnreadText(read));
    return std::nullopt;
  }
  std::string_view line;  // no line read at all: the empty text
  if (target > 0) {
    LineSplitter lines(file.text());
    if (lines.Skip(target - 1) < target - 1 || !lines.Next(line)) return TemplateOf(host, nullptr);
  }
  return TemplateOf(host, &line);
}

std::optional<std::string> PeekTemplate(LinkHost& host, int selected_index) {
  const std::size_t target = NotNegative(host.members.category_line) + NotNegative(selected_index);
  LinkText file;
  if (target == 0 || ReadLinkFile(host, file) != ReadResult::Done) return std::nullopt;
  LineSplitter lines(file.text());
  std::string_view line;
  if (lines.Skip(target - 1) < target - 1 || !lines.Next(line) || !links::IsEngineLine(line))
    return std::nullopt;
  return std::string(links::SplitEngineLine(line).url_template);
}

std::vector<std::optional<std::string>> LookupTemplates(LinkHost& host, int count) {
  std::vector<std::optional<std::string>> templates(NotNegative(count));
  if (templates.empty() || CheckLinkFile(host)) return templates;
  LinkText file;
  const ReadResult read = ReadLinkFile(host, file);
  if (read != ReadResult::Done) {
    Tell(host, MsgIcon::Exclamation, UnreadText(read));
    return templates;
  }
  // The engines' lines follow the header line one after the other: one pass reaches them all.
  LineSplitter lines(file.text());
  const std::size_t header = NotNegative(host.members.category_line);
  bool more = lines.Skip(header) == header;
  std::string_view line;
  for (auto& url_template : templates) {
    more = more && lines.Next(line);
    url_template = TemplateOf(host, more ? &line : nullptr);
  }
  return templates;
}

std::vector<std::optional<std::string>> PeekTemplates(LinkHost& host, int count) {
  std::vector<std::optional<std::string>> templates(NotNegative(count));
  LinkText file;
  if (templates.empty() || ReadLinkFile(host, file) != ReadResult::Done) return templates;
  LineSplitter lines(file.text());
  const std::size_t header = NotNegative(host.members.category_line);
  bool more = header > 0 && lines.Skip(header) == header;
  std::string_view line;
  for (auto& url_template : templates) {
    more = more && lines.Next(line) && links::IsEngineLine(line);
    if (more) url_template = std::string(links::SplitEngineLine(line).url_template);
  }
  return templates;
}

}  // namespace querlo
