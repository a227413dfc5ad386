// The terms box's own behaviour: its drop-down of past searches, and the history they come
// from. The drop-down's rules are TermsDropDown's; here is only when the bar hands it events.
#include "bar/query_bar.h"

namespace querlo {

bool QueryBar::OnTextKeyDown(int key) {
  return terms_.OnKeyDown(key);
}

// One reading of the link file for both the suggestions and the label.
void QueryBar::OnTextChange() {
  const bool typed = terms_.OnTextChanged();
  const std::optional<links::KeywordResolution> keyword = ResolveTypedKeyword();
  if (typed) OnTermsTyped(w_.txt_query.Text(), keyword);
  ShowLabelFor(keyword);
}

void QueryBar::OnDropDownClick(int index) {
  if (terms_.Choose(index)) OnGoClick();
}

void QueryBar::OnFormHidden() {
  terms_.Close();
  suggest_.Clear();
}

bool QueryBar::CloseTermsDropDown() {
  return terms_.Close();
}

// The text as the box holds it, which is what was searched: the address was built from it.
void QueryBar::RecordSearch() {
  s_.history.Add(w_.txt_query.Text());
}

}  // namespace querlo
