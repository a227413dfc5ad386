/*
 * Finds a page's search description link by scanning raw HTML in one forward pass, with no tree
 * built. FindSearchLink moves a cursor from "<" to "<"; at a link tag it lends the cursor to
 * ReadAttributes, which advances it over the attributes and returns them with names in lower case
 * and values decoded. The tag's rel, type and href are then tested together, and the first tag to
 * pass ends the scan. The helpers hand out views into the page or the attribute list, so the
 * result is copied into a string before it leaves.
 */
#include "discover/page_links.h"

#include <utility>
#include <vector>

#include "platform/ascii_case.h"

namespace querlo::discover {

namespace {

constexpr std::string_view kOpenSearchType = "application/opensearchdescription+xml";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The few references an href holds in practice; any other stays as written.
std::string DecodeReferences(std::string_view text) {
  // Matched without regard to case, so "&AMP;" and "&#X26;" count too. Decoded output is not read
  // again: "&amp;lt;" becomes "&lt;", not "<".
  static const std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'},  {"&#38;", '&'}, {"&#x26;", '&'}, {"&quot;", '"'},
      {"&#39;", '\''}, {"&lt;", '<'},  {"&gt;", '>'}};
  std::string decoded;
  for (std::size_t at = 0; at < text.size();) {
    bool replaced = false;
    for (const auto& [reference, c] : kReferences) {
      if (StartsWithIgnoringAsciiCase(text.substr(at), reference)) {
        decoded += c;
        at += reference.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) decoded += text[at++];
  }
  return decoded;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// The attributes of the tag whose name ends at `at`, up to its ">"; `at` moves past it.
Attributes ReadAttributes(std::string_view html, std::size_t& at) {
  Attributes attributes;
  // Stops on the ">" itself, which the caller's next search for "<" steps over. A ">" inside
  // quotes does not end the tag, as the quoted value is jumped over whole.
  while (at < html.size() && html[at] != '>') {
    if (IsSpace(html[at]) || html[at] == '/') {
      ++at;
      continue;
    }
    // A stray "=" here gives an empty name, but the value step below still moves `at`, so the loop
    // cannot stall.
    const std::size_t name_from = at;
    while (at < html.size() && !IsSpace(html[at]) && html[at] != '=' && html[at] != '>') ++at;
    std::string name = FoldAscii(html.substr(name_from, at - name_from));
    while (at < html.size() && IsSpace(html[at])) ++at;
    std::string value;
    if (at < html.size() && html[at] == '=') {
      ++at;
      while (at < html.size() && IsSpace(html[at])) ++at;
      if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
        const char quote = html[at++];
        // With no closing quote `end` is npos: substr clamps the length, the value takes the rest
        // of the page, and `at` goes to the end.
        const std::size_t end = html.find(quote, at);
        value = std::string(html.substr(at, end - at));
        at = end == std::string_view::npos ? html.size() : end + 1;
      } else {
        const std::size_t value_from = at;
        while (at < html.size() && !IsSpace(html[at]) && html[at] != '>') ++at;
        value = std::string(html.substr(value_from, at - value_from));
      }
    }
    attributes.emplace_back(std::move(name), DecodeReferences(value));
  }
  return attributes;
}

// The first of two attributes with the same name wins, as in HTML. A missing attribute and an
// empty one look alike. The view lives no longer than `attributes`.
std::string_view Value(const Attributes& attributes, std::string_view name) {
  for (const auto& [key, value] : attributes)
    if (key == name) return value;
  return {};
}

// "search" among the rel's space-separated words, in any case.
bool RelHoldsSearch(std::string_view rel) {
  std::size_t at = 0;
  while (at < rel.size()) {
    while (at < rel.size() && IsSpace(rel[at])) ++at;
    const std::size_t from = at;
    while (at < rel.size() && !IsSpace(rel[at])) ++at;
    // Whole words are compared: "alternate Search" matches, "research" does not.
    if (EqualsIgnoringAsciiCase(rel.substr(from, at - from), "search")) return true;
  }
  return false;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> FindSearchLink(std::string_view html) {
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    ++at;
    // The character after "link" must be a blank or "/", which keeps out longer tag names that
    // start the same way.
    if (!StartsWithIgnoringAsciiCase(html.substr(at), "link") || at + 4 >= html.size() ||
        !(IsSpace(html[at + 4]) || html[at + 4] == '/')) {
      continue;
    }
    at += 4;
    const Attributes attributes = ReadAttributes(html, at);
    const std::string_view href = Trimmed(Value(attributes, "href"));
    if (RelHoldsSearch(Value(attributes, "rel")) &&
        EqualsIgnoringAsciiCase(Trimmed(Value(attributes, "type")), kOpenSearchType) &&
        !href.empty())
      return std::string(href);
  }
  return std::nullopt;
}

}  // namespace querlo::discover
