// Where an engine's icon lives on the network: the scheme, host and port of its address
// template, and the one address asked for it. The host also names the icon's files (the
// user's own icons\HOST.png and the cache's), so a host that could not name a file is no host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace querlo::icons {

struct IconOrigin {
  std::string scheme;  // "http" or "https", folded to lower case
  std::string host;    // ASCII folded to lower case; letters beyond ASCII as the template has them
  std::string port;    // digits, or empty for the scheme's own
  bool operator==(const IconOrigin& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
  }
};

// The origin of a template (blanks at its ends ignored). Nothing for a scheme other than http
// and https, an empty host, a placeholder in the host or port, user information ("user@"),
// a port that is not a number from 1 to 65535, or a character no file name may hold.
std::optional<IconOrigin> IconOriginOf(std::string_view url_template);

// "https://HOST[:PORT]/favicon.ico".
std::string FaviconAddress(const IconOrigin& origin);

// The stem of the host's icon files: the host, with an IPv6 literal's colons as '-' (Windows
// allows no colon in a file name; a DNS name holds no brackets, so no host can collide).
std::string IconFileStem(const IconOrigin& origin);

}  // namespace querlo::icons
