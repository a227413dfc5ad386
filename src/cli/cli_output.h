// How querlo-links writes texts: plain lines for people, JSON for scripts.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace querlo::cli {

// One item, one line, and nothing that a terminal acts on: a tab, CR or LF in it is written as
// \t, \r or \n, a backslash as \\, any other control character of C0 or DEL as \xNN (\x1b for
// ESC), one of the C1 range as \u0080 to \u009f.
std::string Escape(std::string_view text);

// The document, on one line. A text that is not valid UTF-8 (the link file is 8-bit text in
// the legacy code page) has each bad byte replaced by U+FFFD, as JSON holds only Unicode.
void WriteJson(std::ostream& out, const nlohmann::json& document);

// A linter's findings (each with line, kind and message): one a line as `LINE: KIND: message`,
// or as one JSON list. The exit status: 0 when there are none, 1 when there are.
template <class Findings>
int WriteFindings(std::ostream& out, const Findings& findings, bool json) {
  if (json) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& f : findings)
      list.push_back({{"line", f.line}, {"kind", f.kind}, {"message", f.message}});
    WriteJson(out, list);
  } else {
    for (const auto& f : findings) out << f.line << ": " << f.kind << ": " << f.message << '\n';
  }
  return findings.empty() ? 0 : 1;
}
// The same without the line end, for a document written a part at a time.
std::string JsonText(const nlohmann::json& document);

}  // namespace querlo::cli
