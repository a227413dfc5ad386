// How querlo-links writes texts: plain lines for people, JSON for scripts.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace querlo::cli {

// One item, one line: a tab, CR or LF in it is written as \t, \r or \n, and a backslash as \\.
std::string Escape(std::string_view text);

// The document, on one line. A text that is not valid UTF-8 (the link file is 8-bit text in
// the legacy code page) has each bad byte replaced by U+FFFD, as JSON holds only Unicode.
void WriteJson(std::ostream& out, const nlohmann::json& document);

}  // namespace querlo::cli
