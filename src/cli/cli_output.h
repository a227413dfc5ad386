// How querlo-links writes texts: plain lines for people, JSON for scripts.
#pragma once

#include <cstddef>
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

// A linter's findings, written as they come: one a line as `LINE: KIND: message`, or as one
// JSON list, written an item at a time, so that a file of millions of findings keeps none.
class FindingWriter {
 public:
  FindingWriter(std::ostream& out, bool json) : out_(out), json_(json) {}
  void Write(std::size_t line, std::string_view kind, std::string_view message);
  // Ends the list. The exit status: 0 when nothing was written, 1 when something was.
  int Finish();

 private:
  std::ostream& out_;
  bool json_;
  bool written_ = false;
};

// The findings of a list, each with line, kind and message.
template <class Findings>
int WriteFindings(std::ostream& out, const Findings& findings, bool json) {
  FindingWriter writer(out, json);
  for (const auto& f : findings) writer.Write(static_cast<std::size_t>(f.line), f.kind, f.message);
  return writer.Finish();
}
// The same without the line end, for a document written a part at a time.
std::string JsonText(const nlohmann::json& document);

}  // namespace querlo::cli
