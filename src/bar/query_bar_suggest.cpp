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
  suggest_word_.reset();
  std::string terms = typed;
  std::optional<std::string> url_template;
  if (keyword && keyword->engine && keyword->word) {
    url_template = keyword->engine->url_template;
    terms = keyword->terms;
    suggest_word_ = links::KeywordWord{
        {}, {}, keyword->word->begin, keyword->word->end, keyword->word->at_start};
  } else if (!IsCategoryMode(w_.combo1) && w_.combo1.SelectedIndex() > 0) {
    url_template = PeekTemplate(links_, w_.combo1.SelectedIndex());
  }
  std::string address;
  if (url_template) address = s_.suggest_table.AddressFor(*url_template).value_or("");
  suggest_.OnTermsChanged(address, Utf8(terms));
}

// Each suggestion replaces the terms around the keyword word that named the engine, which
// stays where it was typed; the other words, an unknown `!` word among them, went to the
// source with the terms and come back in its suggestions.
std::vector<DropDownEntry> QueryBar::SuggestionEntries() const {
  std::vector<DropDownEntry> entries;
  entries.reserve(suggest_.Shown().size());
  for (const std::string& suggestion : suggest_.Shown()) {
    entries.push_back({suggestion, suggest_word_ ? links::ReplaceTermsKeepingKeyword(
                                                       suggest_typed_, *suggest_word_, suggestion)
                                                 : suggestion});
  }
  return entries;
}

void QueryBar::OnSuggestTimer() {
  suggest_.OnTimer();
}

void QueryBar::OnSuggestAnswer(suggest::RequestId id, const suggest::FetchResult& result) {
  suggest_.OnAnswer(id, result);
}

void QueryBar::OnSuggestSwitched() {
  suggest_.SetEnabled(s_.globals.suggest);
}

}  // namespace querlo
