#include "cli/cli_output.h"

#include <ostream>

namespace querlo::cli {

namespace {

void AppendHex(std::string& to, unsigned char byte) {
  constexpr const char* kDigits = "0123456789abcdef";
  to += kDigits[byte >> 4];
  to += kDigits[byte & 0xF];
}

// The control characters of the C1 range, U+0080 to U+009F: in UTF-8, 0xC2 and a second byte
// from 0x80 to 0x9F. Some terminals act on them as on ESC sequences.
bool IsC1(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

}  // namespace

std::string Escape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      escaped += "\\t";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      escaped += "\\x";
      AppendHex(escaped, byte);
    } else if (IsC1(text, at)) {
      escaped += "\\u00";
      AppendHex(escaped, static_cast<unsigned char>(text[++at]));
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string JsonText(const nlohmann::json& document) {
  return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void WriteJson(std::ostream& out, const nlohmann::json& document) {
  out << JsonText(document) << '\n';
}

void FindingWriter::Write(std::size_t line, std::string_view kind, std::string_view message) {
  if (json_) {
    // The object as JsonText writes it, keys in order, without building one for each finding.
    out_ << (written_ ? "," : "[") << "{\"kind\":" << JsonText(kind) << ",\"line\":" << line
         << ",\"message\":" << JsonText(message) << '}';
  } else {
    out_ << line << ": " << kind << ": " << message << '\n';
  }
  written_ = true;
}

int FindingWriter::Finish() {
  if (json_) out_ << (written_ ? "]" : "[]") << '\n';
  return written_ ? 1 : 0;
}

}  // namespace querlo::cli
