#include "icons/icon_origin.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace querlo::icons {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Characters that would make the host a path, a device or a pattern on Windows, or that no
// host holds: a template's placeholder "|1|" among them.
bool FitsAFileName(std::string_view host) {
  return std::none_of(host.begin(), host.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F ||
           std::string_view("\\/:*?\"<>|%").find(c) != std::string_view::npos;
  });
}

bool IsPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const long value = std::stol(std::string(port));
  return value >= 1 && value <= 65535;
}

// Splits "host[:port]" or "[v6]:port"; false when the form is broken.
bool SplitHostPort(std::string_view authority, std::string& host, std::string& port) {
  std::size_t colon = std::string_view::npos;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    const std::string_view inside = authority.substr(1, close - 1);
    if (inside.empty() ||
        inside.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) {
      return false;
    }
    if (close + 1 < authority.size() && authority[close + 1] != ':') return false;
    if (close + 1 < authority.size()) colon = close + 1;
    host = std::string(authority.substr(0, close + 1));
  } else {
    colon = authority.rfind(':');
    host = std::string(authority.substr(0, colon));
  }
  if (colon != std::string_view::npos) {
    port = std::string(authority.substr(colon + 1));
    if (!IsPort(port)) return false;
  }
  return !host.empty();
}

}  // namespace

std::optional<IconOrigin> IconOriginOf(std::string_view url_template) {
  const std::string_view text = Trimmed(url_template);
  const std::size_t separator = text.find("://");
  if (separator == std::string_view::npos) return std::nullopt;
  IconOrigin origin;
  origin.scheme = FoldAscii(text.substr(0, separator));
  if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
  const std::string_view rest = text.substr(separator + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Credentials in a template would be sent with the icon's request: no icon for them.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  if (!SplitHostPort(authority, origin.host, origin.port)) return std::nullopt;
  // An IPv6 literal's characters were checked as it was split.
  if (origin.host.front() != '[' && !FitsAFileName(origin.host)) return std::nullopt;
  origin.host = FoldAscii(origin.host);
  return origin;
}

std::string FaviconAddress(const IconOrigin& origin) {
  std::string address = origin.scheme + "://" + origin.host;
  if (!origin.port.empty()) address += ":" + origin.port;
  return address + "/favicon.ico";
}

std::string IconFileStem(const IconOrigin& origin) {
  std::string stem = origin.host;
  std::replace(stem.begin(), stem.end(), ':', '-');
  return stem;
}

}  // namespace querlo::icons
