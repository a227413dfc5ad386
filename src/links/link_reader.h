// Reading the link file into the bar's list: categories, engines, descriptions, and the
// engine-line lookup that GO uses. Every operation reads the file afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "globals.h"
#include "links/bar_members.h"
#include "links/link_text.h"
#include "platform/file_system.h"
#include "platform/toolkit.h"

namespace querlo {

// What the reader needs of the bar that hosts it.
struct LinkHost {
  Ui& ui;
  const FileSystem& files;
  ListControl& list;
  LabelControl& label;
  Globals& globals;
  BarMembers& members;
  const LegacyCodePage& legacy;  // for link files that are neither UTF-8 nor UTF-16
};

// The most a link file may hold. Far beyond any list a person keeps (a link file of a thousand
// engines is about 100 KB), and small enough that a 32-bit process, whose 2 GB of address
// space is already split up, finds room for it and for what is read from it.
constexpr std::uint64_t kMaxLinkFileBytes = 64u << 20;

// One reading of the link file: the bytes read, decoded, and where its text begins in them (past
// a byte-order mark, which is stepped over rather than cut off: that would move the whole file).
struct LinkText {
  std::string bytes;
  std::size_t start = 0;
  std::string_view text() const { return std::string_view(bytes).substr(start); }
};

// Every reading of the link file goes through here: the whole file as UTF-8 text, or why not.
// `encoding`, where given, receives how the file's bytes were encoded.
ReadResult ReadLinkFile(LinkHost& host, LinkText& file, links::TextEncoding* encoding = nullptr);

// "The link file could not be read.", with the reason where there is one to give.
std::string UnreadText(ReadResult result);

// True when the link file cannot be used; the user has been told why.
bool CheckLinkFile(LinkHost& host);

// Fill the list in category mode / in engine mode for the selected category. False when the
// file could not be read while listing: nothing is shown, and the caller goes on.
bool LoadCategories(LinkHost& host);
bool LoadEngines(LinkHost& host);

// The URL template of the engine at `selected_index` (not 0) of the category opened last, or
// nothing when there is none (the user has been told why).
std::optional<std::string> LookupTemplate(LinkHost& host, int selected_index);

// The template GO would take for the engine at `selected_index`, found without a word to the
// user: nothing when the file cannot be read or the line is no engine line any more. For what
// runs while the user types.
std::optional<std::string> PeekTemplate(LinkHost& host, int selected_index);

// The same for the engines at 1 to `count` of the category opened last, from one reading of
// the file: each as LookupTemplate gives it, with the same messages, but an unreadable file is
// told of once.
std::vector<std::optional<std::string>> LookupTemplates(LinkHost& host, int count);

// The same without a word to the user, as PeekTemplate: for the engines' icons, looked up
// while the list is shown.
std::vector<std::optional<std::string>> PeekTemplates(LinkHost& host, int count);

}  // namespace querlo
