// querlo-links and engine keywords: the `keywords` listing, and how `url` finds the engine a
// `!key` word in the terms names, as the bar does, whatever the picks.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "links/keywords.h"
#include "links/link_reader.h"

namespace querlo::cli {

struct Options;

// Reads the link file as `check` does; false, with the user told why, when it cannot.
bool ReadLinkText(LinkHost& host, LinkText& file);

enum class KeywordFound {
  kNone,    // no `!word` at either end of the terms (the file is not read), or none known
  kEngine,  // a known keyword: `resolved` holds its engine and the terms without the word
  kUnread,  // the file could not be read; the user has been told only when `tell`
};
KeywordFound FindKeywordEngine(LinkHost& host, std::string_view typed, bool tell,
                               links::KeywordResolution& resolved);

// The keyword search as `url --json` gives it, without the address.
nlohmann::json KeywordSearchJson(const links::KeywordResolution& resolved);

// An engine's keyword as its name (as the list shows it) gives it, or null.
nlohmann::json KeywordJson(std::string_view name);

// `keywords`: one line or JSON object for each keyword's owner, in file order.
int Keywords(LinkHost& host, const Options& options, std::ostream& out);

}  // namespace querlo::cli
