// Suggestions while typing: what the engine being searched offers for the terms typed so far,
// shown below the searches kept. The engine is the one a keyword in the terms names, else the
// one selected; its template decides the suggestion address. With the setting off nothing is
// asked for: the controller sends nothing while it is disabled.
#include <string>
#include <vector>

#include "bar/list_modes.h"
#include "bar/query_bar.h"
#include "links/keywords.h"

namespace querlo {

void QueryBar::OnTermsTyped(const std::string& typed,
                            const std::optional<links::KeywordResolution>& keyword) {
  suggest_.SetEnabled(s_.globals.suggest);
  if (!suggest_.Enabled()) return;
  suggest_typed_ = typed;
  std::string terms = typed;
  std::optional<std::string> url_template;
  if (keyword && keyword->engine) {
    url_template = keyword->engine->url_template;
    terms = keyword->terms;
  } else if (!IsCategoryMode(w_.combo1) && w_.combo1.SelectedIndex() > 0) {
    url_template = PeekTemplate(links_, w_.combo1.SelectedIndex());
  }
  std::string address;
  if (url_template) address = s_.suggest_table.AddressFor(*url_template).value_or("");
  suggest_.OnTermsChanged(address, Utf8(terms));
}

// Each suggestion replaces the terms in the box, a keyword word staying where it was typed.
void QueryBar::ShowSuggestions(const std::vector<std::string>& suggestions) {
  std::vector<DropDownEntry> entries;
  entries.reserve(suggestions.size());
  for (const std::string& suggestion : suggestions)
    entries.push_back({suggestion, links::ReplaceTermsKeepingKeyword(suggest_typed_, suggestion)});
  terms_.SetSuggestions(std::move(entries));
}

void QueryBar::OnSuggestTimer() {
  suggest_.OnTimer();
}

void QueryBar::OnSuggestAnswer(suggest::RequestId id, const suggest::FetchResult& result) {
  suggest_.OnAnswer(id, result);
}

}  // namespace querlo
