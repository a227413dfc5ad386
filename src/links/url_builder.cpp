#include "links/url_builder.h"

#include <string_view>

#include "build_settings.h"
#include "links/link_lines.h"
#include "platform/ascii_case.h"

namespace querlo {

namespace {

constexpr std::string_view kPart1 = "|1|";
constexpr std::string_view kPart2 = "|2|";
constexpr std::string_view kPart3 = "|3|";
constexpr const char* kEmptyTermsQuestion =
    "The search box is empty.  Would you like to execute the link without any search terms?";
constexpr const char* kFilteredWords[] = {"sex",  "porn", "naked", "nude",        "breast",
                                          "boob", "ass",  "sexy",  "centerfolds", "tits"};
constexpr const char* kFilteredReplacement = "I am a butthead";

// Encodes `part` and puts it in place of the first `placeholder` of the template, if any.
void PutFirst(std::string& url_template, std::string_view placeholder, std::string part) {
  const std::size_t at = links::Find(url_template, placeholder);
  if (at == std::string_view::npos) return;
  EncodeTerms(part);
  url_template.replace(at, placeholder.size(), part);
}

struct Parts {
  std::string first, second, third;
};

// At the first two commas: blanks before a comma stay, the rest after a comma is trimmed.
Parts SplitTerms(std::string_view terms) {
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
  return links::IsBlank(typed_terms) && links::Contains(url_template, kPart1);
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
    if (EqualsIgnoringAsciiCase(terms, word)) {
      terms = kFilteredReplacement;
      return;
    }
  }
}

// Each placeholder is sought afresh in the template as filled so far, "|3|" first, so a part
// put in earlier can itself be taken for a later placeholder.
void FillTemplate(std::string& terms, std::string& url_template) {
  if (links::Contains(url_template, kPart2)) {
    Parts parts = SplitTerms(terms);
    PutFirst(url_template, kPart3, std::move(parts.third));
    // Filling "|3|" can break a "|2|" that overlapped it ("|2|3|"), so look again.
    PutFirst(url_template, kPart2, std::move(parts.second));
    terms = std::move(parts.first);
  }
  PutFirst(url_template, kPart1, terms);
}

void EncodeTerms(std::string& text) {
  // The table's four replacements made one after the other on the whole text give the same
  // result as this single pass: no replacement puts in a character that a later one changes.
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case ',':
        encoded += "%2C";
        break;
      case '/':
        encoded += "%2F";
        break;
      case '+':
        encoded += "%2B";
        break;
      case ' ':
        encoded += '+';
        break;
      default:
        encoded += c;
        break;
    }
  }
  text.swap(encoded);
}

}  // namespace querlo
