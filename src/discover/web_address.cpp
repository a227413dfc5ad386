/*
 * Takes addresses apart, resolves and checks them, and puts them together again. SplitAddress and
 * JoinAddress are the base: the other address functions work on the parts and their has_ flags,
 * which tell an absent part from an empty one. SplitAddress accepts any text, so whether an
 * address is usable on the web is decided by IsWebAddress, which SiteAddress relies on.
 * PercentDecode stands apart and works on bytes, leaving their encoding to the caller.
 */
#include "discover/web_address.h"

#include "platform/ascii_case.h"

namespace querlo::discover {

namespace {

bool IsSchemeChar(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // A scheme begins with a letter; digits, "+", "-" and "." may only follow.
  return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

// RFC 3986, section 5.2.4.
std::string RemoveDotSegments(std::string_view input) {
  // `input` is eaten from the front while `output` grows by whole segments, and ".." takes the
  // last one back: "/a/b/../c" builds "/a", then "/a/b", falls back to "/a", and ends as "/a/c".
  std::string output;
  while (!input.empty()) {
    if (input.substr(0, 3) == "../") {
      input.remove_prefix(3);
    } else if (input.substr(0, 2) == "./") {
      input.remove_prefix(2);
    } else if (input.substr(0, 3) == "/./") {
      // Two of the three characters go, so that the slash left over starts the next segment.
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.substr(0, 4) == "/../" || input == "/..") {
      // A final "/.." leaves "/", so the result still ends as a folder. With `output` already
      // empty there is nothing to erase, so ".." cannot climb above the root.
      input = input.size() == 3 ? std::string_view("/") : input.substr(3);
      const std::size_t slash = output.rfind('/');
      output.erase(slash == std::string::npos ? 0 : slash);
    } else if (input == "." || input == "..") {
      input = {};
    } else {
      // Searched from 1, because the segment's own leading slash belongs to it.
      const std::size_t next = input.find('/', 1);
      const std::size_t length = next == std::string_view::npos ? input.size() : next;
      output.append(input.substr(0, length));
      input.remove_prefix(length);
    }
  }
  return output;
}

// RFC 3986, section 5.2.3.
std::string MergePaths(const WebAddress& base, const std::string& reference_path) {
  // Without the added slash the reference would run straight into the host name.
  if (base.has_authority && base.path.empty()) return "/" + reference_path;
  // The base's last segment is replaced: "c" against "/a/b" gives "/a/c".
  const std::size_t slash = base.path.rfind('/');
  return slash == std::string::npos ? reference_path
                                    : base.path.substr(0, slash + 1) + reference_path;
}

// -1 marks a character that is no hex digit; PercentDecode tests for it before using the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

WebAddress SplitAddress(std::string_view address) {
  WebAddress parts;
  std::size_t colon = 0;
  while (colon < address.size() && IsSchemeChar(address[colon], colon == 0)) ++colon;
  // The scan stops at the first character a scheme cannot hold, so "/a:b" has no scheme. A bare
  // "host:8080" does read as scheme "host", since nothing here knows about ports.
  if (colon > 0 && colon < address.size() && address[colon] == ':') {
    parts.has_scheme = true;
    parts.scheme = std::string(address.substr(0, colon));
    address.remove_prefix(colon + 1);
  }
  if (address.substr(0, 2) == "//") {
    address.remove_prefix(2);
    const std::size_t end = address.find_first_of("/?#");
    parts.has_authority = true;
    parts.authority = std::string(address.substr(0, end));
    // remove_prefix must not be given npos, unlike substr above, which clamps it.
    address.remove_prefix(end == std::string_view::npos ? address.size() : end);
  }
  // The fragment is cut before the query is looked for, so a "?" after the "#" stays in the
  // fragment.
  const std::size_t hash = address.find('#');
  if (hash != std::string_view::npos) {
    parts.has_fragment = true;
    parts.fragment = std::string(address.substr(hash + 1));
    address = address.substr(0, hash);
  }
  const std::size_t question = address.find('?');
  if (question != std::string_view::npos) {
    parts.has_query = true;
    parts.query = std::string(address.substr(question + 1));
    address = address.substr(0, question);
  }
  parts.path = std::string(address);
  return parts;
}

// Undoes SplitAddress exactly. The flags, not the texts, decide on the marks: "/a?" keeps its "?"
// though the query is empty.
std::string JoinAddress(const WebAddress& parts) {
  std::string address;
  if (parts.has_scheme) address += parts.scheme + ":";
  if (parts.has_authority) address += "//" + parts.authority;
  address += parts.path;
  if (parts.has_query) address += "?" + parts.query;
  if (parts.has_fragment) address += "#" + parts.fragment;
  return address;
}

// RFC 3986, section 5.2.2, strictly: a reference with a scheme is taken as it is.
std::string ResolveAddress(std::string_view base_text, std::string_view reference_text) {
  const WebAddress base = SplitAddress(base_text);
  const WebAddress reference = SplitAddress(reference_text);
  WebAddress target;
  if (reference.has_scheme) {
    target = reference;
    target.path = RemoveDotSegments(reference.path);
  } else {
    target.has_scheme = base.has_scheme;
    target.scheme = base.scheme;
    if (reference.has_authority) {
      target.has_authority = true;
      target.authority = reference.authority;
      target.path = RemoveDotSegments(reference.path);
      target.has_query = reference.has_query;
      target.query = reference.query;
    } else {
      target.has_authority = base.has_authority;
      target.authority = base.authority;
      if (reference.path.empty()) {
        target.path = base.path;
        // An empty reference path means the same page: "#top" against "/a?x=1" gives "/a?x=1#top",
        // while "?y=2" replaces the query.
        target.has_query = reference.has_query || base.has_query;
        target.query = reference.has_query ? reference.query : base.query;
      } else {
        // A path from the root stands alone; any other is merged first, then cleaned: "../c"
        // against "/a/b/d" becomes "/a/b/../c", then "/a/c".
        target.path = RemoveDotSegments(
            reference.path.front() == '/' ? reference.path : MergePaths(base, reference.path));
        target.has_query = reference.has_query;
        target.query = reference.query;
      }
    }
  }
  // The base's fragment is dropped in every case.
  target.has_fragment = reference.has_fragment;
  target.fragment = reference.fragment;
  return JoinAddress(target);
}

std::string HostOf(std::string_view address) {
  const WebAddress parts = SplitAddress(address);
  std::string_view host = parts.authority;
  // Whatever stands before the last "@" is user information, not host.
  const std::size_t at = host.rfind('@');
  if (at != std::string_view::npos) host.remove_prefix(at + 1);
  // An IPv6 host holds colons itself, so it is cut after its "]", brackets kept; elsewhere the
  // first colon starts the port.
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    host = host.substr(0, close == std::string_view::npos ? host.size() : close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return FoldAscii(host);
}

bool IsWebAddress(std::string_view address) {
  const WebAddress parts = SplitAddress(address);
  const std::string scheme = FoldAscii(parts.scheme);
  return (scheme == "http" || scheme == "https") && parts.has_authority && !HostOf(address).empty();
}

std::optional<std::string> SiteAddress(std::string_view typed) {
  while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) typed.remove_prefix(1);
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
  if (typed.empty()) return std::nullopt;
  std::string address(typed);
  if (address.find("://") == std::string::npos) address = "https://" + address;
  if (!IsWebAddress(address)) return std::nullopt;
  WebAddress parts = SplitAddress(address);
  if (parts.path.empty()) parts.path = "/";
  return JoinAddress(parts);
}

std::string PercentDecode(std::string_view text, bool plus_is_space) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    // Both digits must be there: "%4" at the end of the text stays as written.
    if (c == '%' && at + 2 < text.size() && HexValue(text[at + 1]) >= 0 &&
        HexValue(text[at + 2]) >= 0) {
      // One escape gives one byte: "%C3" is 12 * 16 + 3 = 195. A letter of several UTF-8 bytes
      // comes together from escapes in a row.
      decoded += static_cast<char>(HexValue(text[at + 1]) * 16 + HexValue(text[at + 2]));
      at += 2;
    } else {
      // An escaped plus, "%2B", took the branch above and so stays a plus even when
      // `plus_is_space` is set.
      decoded += plus_is_space && c == '+' ? ' ' : c;
    }
  }
  return decoded;
}

}  // namespace querlo::discover
