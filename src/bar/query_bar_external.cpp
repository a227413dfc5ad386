// Terms from outside the bar: the selected text of another window (the selection hotkey) and
// the terms of `querlo.exe TERMS...`. The tray has shown the bar first; here they go into the
// box as though the user had left them there, and a search takes GO's road, history included.
#include <string>

#include "bar/list_modes.h"
#include "bar/query_bar.h"

namespace querlo {

// Set as the drop-down sets its entries, not as typing: no past searches open below the box,
// and nothing is asked of a suggestion service for text the user has not typed.
void QueryBar::PutTerms(const std::string& terms) {
  w_.txt_query.SetText(terms);
  CloseTermsDropDown();
  suggest_.Clear();
}

void QueryBar::ShowTerms(const std::string& terms) {
  PutTerms(terms);
  // Past the end in bytes is the end in characters too: the cursor after the last one.
  w_.txt_query.Select(static_cast<int>(terms.size()), 0);
  ShowDescriptionOfSelection();
  keyword_label_ = false;
  ShowLabelForTerms();
}

// Whatever the box holds stays, selected, as the hotkey leaves it. The label goes back to the
// description at the next change of the terms, as after a keyword.
void QueryBar::ShowSelectionNote(const std::string& note) {
  w_.label1.SetText(note);
  keyword_label_ = true;
}

// An engine, not the home-page entry that GO would open too: the terms are a search.
bool QueryBar::SearchTerms(const std::string& terms) {
  PutTerms(terms);
  const std::optional<links::KeywordResolution> keyword = ResolveTypedKeyword();
  const bool engine_shown = !IsCategoryMode(w_.combo1) && w_.combo1.SelectedIndex() > 0;
  if (!(keyword && keyword->engine) && !engine_shown) return false;
  OnGoClick();
  return true;
}

}  // namespace querlo
