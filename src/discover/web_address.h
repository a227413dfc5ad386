// Web addresses taken apart and put together by RFC 3986: a relative link resolved against its
// page, a site's address as a user types it, and percent-encoded text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace querlo::discover {

// The five parts of RFC 3986's appendix B, each with whether it was there at all.
struct WebAddress {
  std::string scheme, authority, path, query, fragment;
  bool has_scheme = false, has_authority = false, has_query = false, has_fragment = false;
};
WebAddress SplitAddress(std::string_view address);
std::string JoinAddress(const WebAddress& parts);

// `reference` resolved against `base` (RFC 3986, section 5.2), dot segments removed.
std::string ResolveAddress(std::string_view base, std::string_view reference);

// What a user typed for a site (`imdb.com`, `https://www.imdb.com/`) as an address to fetch:
// https where no scheme is given. None for another scheme or no host.
std::optional<std::string> SiteAddress(std::string_view typed);

// The host of an http or https address, ASCII letters in lower case; empty when it has none.
std::string HostOf(std::string_view address);

// True for an absolute http or https address with a host.
bool IsWebAddress(std::string_view address);

// %XX decoded (a broken escape stays as it is); with `plus_is_space`, "+" is a blank, as in a
// query's form encoding.
std::string PercentDecode(std::string_view text, bool plus_is_space);

}  // namespace querlo::discover
