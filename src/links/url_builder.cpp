/*
 * Turns an engine's template and the typed terms into a finished address. BuildUrl fetches the
 * template of the selected entry and hands it to FillUrl, which may ask about blank terms and then
 * passes through trimming and filtering to FillTemplate. There the placeholders and the boundaries
 * of the address parts are both found in the untouched template, before any term goes in, so typed
 * text can neither add a placeholder nor shift a boundary. Each piece is then encoded for the part
 * its placeholder starts in.
 */
#include "links/url_builder.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "build_settings.h"
#include "links/link_lines.h"
#include "platform/ascii_case.h"

namespace querlo {

namespace {

constexpr std::string_view kPart1 = "|1|";
constexpr std::string_view kPart3 = "|3|";
constexpr const char* kEmptyTermsQuestion =
    "The search box is empty.  Would you like to execute the link without any search terms?";
constexpr const char* kFilteredWords[] = {"sex",  "porn", "naked", "nude",        "breast",
                                          "boob", "ass",  "sexy",  "centerfolds", "tits"};
constexpr const char* kFilteredReplacement = "I am a butthead";

// A placeholder of the template as written: where it starts, and its digit.
struct Placeholder {
  std::size_t at;
  char digit;
};

// Each placeholder is sought after the end of the one before: in "|1|2|" only "|1|" is one.
std::vector<Placeholder> PlaceholdersOf(std::string_view url_template) {
  std::vector<Placeholder> found;
  std::size_t at = url_template.find('|');
  // At least three characters must remain from the bar on, which keeps the reads at at + 1 and at
  // + 2 inside the template.
  while (at != std::string_view::npos && url_template.size() - at >= kPart1.size()) {
    const char digit = url_template[at + 1];
    if (digit >= '1' && digit <= '3' && url_template[at + 2] == '|') {
      found.push_back({at, digit});
      at = url_template.find('|', at + kPart1.size());
    } else {
      // Only the bar itself is passed over, since the next one may open a placeholder: in "|x|1|"
      // the bar at 2 does.
      at = url_template.find('|', at + 1);
    }
  }
  return found;
}

bool Holds(const std::vector<Placeholder>& placeholders, char digit) {
  for (const Placeholder& placeholder : placeholders)
    if (placeholder.digit == digit) return true;
  return false;
}

// Where the parts of an address begin in a template as written.
class UrlLayout {
 public:
  explicit UrlLayout(std::string_view url_template);
  UrlPart PartAt(std::size_t at) const;

 private:
  std::size_t authority_end_ = 0;  // 0: no authority
  std::size_t query_ = std::string_view::npos;
  std::size_t fragment_ = std::string_view::npos;
};

UrlLayout::UrlLayout(std::string_view url_template) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto scheme = [&letter](char c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  if (!url_template.empty() && letter(url_template[0])) {
    std::size_t at = 1;
    while (at < url_template.size() && scheme(url_template[at])) ++at;
    if (url_template.compare(at, 3, "://") == 0)
      authority_end_ = std::min(url_template.find_first_of("/?#", at + 3), url_template.size());
  }
  fragment_ = url_template.find('#', authority_end_);
  // A "?" after the "#" belongs to the fragment. The minimum then makes query_ equal to fragment_,
  // and no position counts as query.
  query_ = std::min(url_template.find('?', authority_end_), fragment_);
}

UrlPart UrlLayout::PartAt(std::size_t at) const {
  if (at < authority_end_) return UrlPart::Authority;
  // Tested before the query, because a position past the "#" also lies past query_.
  if (at >= fragment_) return UrlPart::Fragment;
  return at >= query_ ? UrlPart::Query : UrlPart::Path;
}

// How a character of the terms is written into `part`, or null where it goes as typed.
const char* EscapeOf(char c, UrlPart part) {
  const bool authority = part == UrlPart::Authority;
  switch (c) {
    case ',':
      return "%2C";
    case '/':
      return "%2F";
    case '+':
      return "%2B";
    case ' ':
      return authority || part == UrlPart::Query ? "+" : "%20";
    case '%':
      return authority ? nullptr : "%25";
    case '&':
      return authority ? nullptr : "%26";
    case '#':
      return authority ? nullptr : "%23";
    case '?':
      return authority ? nullptr : "%3F";
    default:
      return nullptr;
  }
}

struct Parts {
  std::string first, second, third;
};

// At the first two commas: blanks before a comma stay, the rest after a comma is trimmed.
Parts SplitTerms(std::string_view terms) {
  // "red , blue, x, y" gives "red ", "blue" and "x, y": commas after the second stay in the third
  // part.
  const std::size_t comma = terms.find(',');
  if (comma == std::string_view::npos) return {std::string(terms), {}, {}};
  const std::string_view rest = links::Trim(terms.substr(comma + 1));
  const std::size_t second_comma = rest.find(',');
  if (second_comma == std::string_view::npos)
    return {std::string(terms.substr(0, comma)), std::string(rest), {}};
  return {std::string(terms.substr(0, comma)), std::string(rest.substr(0, second_comma)),
          std::string(links::Trim(rest.substr(second_comma + 1)))};
}

}  // namespace

std::string BuildUrl(LinkHost& host, const TextControl& terms_box) {
  const int selected = host.list.SelectedIndex();
  // Entry 0 is the home page and needs neither the link file nor the terms.
  if (selected == 0) return kHomePageAddress;
  std::optional<std::string> url = LookupTemplate(host, selected);
  if (!url) return {};
  // The box is read only now, after the link file is closed again.
  return FillUrl(host.ui, std::move(*url), terms_box.Text());
}

std::string FillUrl(Ui& ui, std::string url_template, std::string_view typed_terms) {
  if (LacksTerms(url_template, typed_terms) && !ConfirmEmptyTerms(ui)) return {};
  return FillAnswered(std::move(url_template), typed_terms);
}

bool LacksTerms(std::string_view url_template, std::string_view typed_terms) {
  // Only "|1|" counts: a template with just "|2|" is filled with nothing in that place, without a
  // question.
  return links::IsBlank(typed_terms) && Holds(PlaceholdersOf(url_template), '1');
}

bool ConfirmEmptyTerms(Ui& ui) {
  return ui.MessageBox(MsgIcon::Question, MsgButtons::YesNo, kProductName, kEmptyTermsQuestion) ==
         MsgAnswer::Yes;
}

std::string FillAnswered(std::string url_template, std::string_view typed_terms) {
  std::string terms(links::Trim(typed_terms));
  if (!terms.empty()) FilterTerms(terms);
  FillTemplate(terms, url_template);
  return url_template;
}

void FilterTerms(std::string& terms) {
  for (const char* word : kFilteredWords) {
    // The whole of the terms must match, letter case aside: "NUDE" is replaced, while "nude art"
    // and "nude,x" pass, since this runs before any split at commas.
    if (EqualsIgnoringAsciiCase(terms, word)) {
      terms = kFilteredReplacement;
      return;
    }
  }
}

void FillTemplate(std::string& terms, std::string& url_template) {
  // These positions, and those in the layout below, index the template as it stands, so it must
  // not change until the swap at the end.
  const std::vector<Placeholder> placeholders = PlaceholdersOf(url_template);
  // One "|2|" anywhere changes what "|1|" receives: for "a,b" it gets "a" with a split, and the
  // whole "a,b" without.
  const bool split = Holds(placeholders, '2');
  const Parts parts = split ? SplitTerms(terms) : Parts{terms, {}, {}};
  const UrlLayout layout(url_template);
  std::string filled;
  // The end of the template text already dealt with. For "?q=|1|&x" and "a b", "?q=" is copied,
  // this becomes 6, "a+b" is added, and "&x" follows after the loop.
  std::size_t copied = 0;
  for (const Placeholder& placeholder : placeholders) {
    filled.append(url_template, copied, placeholder.at - copied);
    copied = placeholder.at + kPart1.size();
    if (placeholder.digit == '3' && !split) {
      filled.append(kPart3);
      continue;
    }
    // A fresh copy for each placeholder, because EncodeTerms changes it in place and the same
    // terms may need another form elsewhere: a blank is "+" in the query but "%20" in the path.
    std::string part = placeholder.digit == '1'   ? parts.first
                       : placeholder.digit == '2' ? parts.second
                                                  : parts.third;
    EncodeTerms(part, layout.PartAt(placeholder.at));
    filled += part;
  }
  filled.append(url_template, copied, std::string::npos);
  url_template.swap(filled);
  // The caller gets back the first part, not encoded; after a split, whatever followed the first
  // comma is gone from it.
  terms = parts.first;
}

void EncodeTerms(std::string& text, UrlPart part) {
  // One pass, so "%" is never met again in the escapes put in for the others: nothing is
  // encoded twice.
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    const char* const escape = EscapeOf(c, part);
    if (escape != nullptr)
      encoded += escape;
    else
      encoded += c;
  }
  text.swap(encoded);
}

}  // namespace querlo
