#include "bar/terms_drop_down.h"

#include <utility>

#include "platform/scoped_flag.h"
#include "platform/types.h"

namespace querlo {

namespace {

std::vector<std::string> Shown(const std::vector<DropDownEntry>& entries) {
  std::vector<std::string> shown;
  shown.reserve(entries.size());
  for (const DropDownEntry& entry : entries) shown.push_back(entry.shown);
  return shown;
}

}  // namespace

bool TermsDropDown::OnKeyDown(int key) {
  if (key == kKeyDown && !open_) {
    typed_ = box_.Text();
    Refill(typed_);
    Present(-1);
    if (!open_) return false;
    listening_ = true;
    Move(+1);
    return true;
  }
  if ((key == kKeyDown || key == kKeyUp) && open_) {
    Move(key == kKeyDown ? +1 : -1);
    return true;
  }
  return false;
}

bool TermsDropDown::OnTextChanged() {
  if (putting_) return false;
  typed_ = box_.Text();
  if (typed_.empty()) {
    Close();
  } else {
    listening_ = true;
    Refill(typed_);
    Present(-1);
  }
  return true;
}

bool TermsDropDown::Choose(int index) {
  if (!open_ || index < 0 || index >= Count()) return false;
  const std::string text = Entry(index).fill;
  PutInBox(text);
  typed_ = text;
  Close();
  return true;
}

bool TermsDropDown::Close() {
  listening_ = false;
  highlight_ = -1;
  if (!open_) return false;
  open_ = false;
  view_.Hide();
  return true;
}

void TermsDropDown::SuggestionsChanged() {
  const bool on_suggestion = open_ && highlight_ >= static_cast<int>(matches_.size());
  if (!open_ && !listening_) return;
  // A highlighted suggestion may be gone with the old group: the box gets back what was typed.
  if (on_suggestion) PutInBox(typed_);
  Present(on_suggestion ? -1 : highlight_);
}

std::vector<DropDownEntry> TermsDropDown::Suggestions() const {
  std::vector<DropDownEntry> suggestions;
  if (suggestions_) suggestions = suggestions_();
  if (suggestions.size() > kMaxSuggestions) suggestions.resize(kMaxSuggestions);
  return suggestions;
}

int TermsDropDown::Count() const {
  return static_cast<int>(matches_.size() + Suggestions().size());
}

DropDownEntry TermsDropDown::Entry(int index) const {
  const auto i = static_cast<std::size_t>(index);
  return i < matches_.size() ? matches_[i] : Suggestions().at(i - matches_.size());
}

void TermsDropDown::Refill(const std::string& typed) {
  matches_.clear();
  for (const std::string& text : history_.Matches(typed)) matches_.push_back({text, text});
}

// Shows both groups, or hides the drop-down when they are empty, with `keep` highlighted.
void TermsDropDown::Present(int keep) {
  highlight_ = -1;
  const std::vector<DropDownEntry> suggestions = Suggestions();
  if (matches_.empty() && suggestions.empty()) {
    if (open_) view_.Hide();
    open_ = false;
    return;
  }
  view_.Show(Shown(matches_), Shown(suggestions));
  open_ = true;
  if (keep >= 0 && keep < Count()) {
    highlight_ = keep;
    view_.Highlight(keep);
  }
}

// The highlight runs through the entries and then through "none" (the typed text), round and
// round: Up from the first entry, or Down from the last, gives back what was typed.
void TermsDropDown::Move(int step) {
  const int positions = Count() + 1;  // the entries and "none"
  highlight_ = (highlight_ + 1 + step + positions) % positions - 1;
  view_.Highlight(highlight_);
  PutInBox(highlight_ < 0 ? typed_ : Entry(highlight_).fill);
}

void TermsDropDown::PutInBox(const std::string& text) {
  const ScopedFlag putting(putting_);
  box_.SetText(text);
  box_.Select(static_cast<int>(text.size()), 0);
}

}  // namespace querlo
