/*
 * Works out the addresses of a whole-category search and prints them. The category comes from a
 * keyword in the terms or, failing that, from the picked item; ChooseCategory turns either into
 * engines, and CategoryAddresses joins those with the terms. Nothing goes to `out` unless there is
 * at least one address.
 */
#include "cli/cli_urls.h"

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_keywords.h"
#include "cli/cli_output.h"
#include "links/category_search.h"
#include "links/list_items.h"
#include "links/url_builder.h"

namespace querlo::cli {

namespace {

// The category picked from the list as the user picks it in the bar: the list as it then shows.
bool PickShown(Session& s, const Options& options, links::ListShown& shown) {
  if (!PickCategory(s, options)) return false;
  shown.selected = s.list.SelectedIndex();
  if (shown.selected == 0) {
    s.err << "querlo-links: " << kHomePageItem << " is no category; it has no engines\n";
    return false;
  }
  shown.selected_item = s.list.Item(shown.selected);
  return true;
}

int Print(std::ostream& out, const std::vector<std::string>& addresses, bool json) {
  if (json) {
    WriteJson(out, addresses);
  } else {
    for (const std::string& address : addresses) out << address << '\n';
  }
  return 0;
}

}  // namespace

int Urls(Session& s, const Options& options, std::ostream& out) {
  links::KeywordResolution keyword;
  const KeywordFound found =
      FindKeywordEngine(s.host, s.terms.Text(), !options.category.Given(), keyword);
  const bool by_keyword = found == KeywordFound::kEngine;
  links::ListShown shown;
  if (!by_keyword) {
    if (!options.category.Given()) {
      // An unread file ends with 1, not with the usage error's 2. When a category option is given,
      // PickShown is tried instead.
      if (found == KeywordFound::kUnread) return 1;
      s.err << "querlo-links: --category or --category-at is needed, or a known !KEY in TERMS\n"
            << kUsage;
      return 2;
    }
    if (!PickShown(s, options, shown)) return 1;
  }
  LinkText file;
  if (!ReadLinkText(s.host, file)) return 1;
  // On the keyword path `shown` keeps its defaults, and the engine pointer leads into `keyword`,
  // which must outlive the call.
  const links::CategoryChoice choice =
      links::ChooseCategory(file.text(), by_keyword ? &*keyword.engine : nullptr, shown);
  if (choice.engines.empty()) {
    s.err << "querlo-links: " << choice.why_not << '\n';
    return 1;
  }
  const std::string terms = by_keyword ? keyword.terms : s.terms.Text();
  std::vector<std::string> addresses;
  // The question is put only when the first test calls for it; a refusal leaves `addresses` empty
  // and so ends below with status 1.
  if (!links::AsksAboutEmptyTerms(choice.engines, terms) || ConfirmEmptyTerms(s.ui))
    addresses = links::CategoryAddresses(choice.engines, terms);
  if (addresses.empty()) {
    s.err << "querlo-links: nothing to open\n";
    return 1;
  }
  return Print(out, addresses, options.json);
}

}  // namespace querlo::cli
