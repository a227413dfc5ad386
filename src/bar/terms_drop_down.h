// The drop-down under the terms box: the searches kept that match what is typed, and below
// them, set apart by a line, a second group that another source fills (suggestions). The keys
// work as in a browser's address bar: Down and Up move a highlight through both groups and put
// the highlighted entry's text into the box; past either end the highlight goes and the box
// gets back what was typed. Enter is not the drop-down's: GO searches what the box holds.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bar/search_history.h"
#include "platform/toolkit.h"

namespace querlo {

struct DropDownEntry {
  std::string shown;  // the entry's line in the drop-down
  std::string fill;   // what it puts into the terms box
};

// The drop-down's window. It never takes the focus from the terms box.
class DropDownView {
 public:
  virtual ~DropDownView() = default;
  // Shows the groups (either may be empty; not both) at the terms box, replacing what was
  // shown, with no entry highlighted.
  virtual void Show(const std::vector<std::string>& first,
                    const std::vector<std::string>& second) = 0;
  virtual void Highlight(int index) = 0;  // counted through both groups; -1: none
  virtual void Hide() = 0;
  // A click on an entry (same counting) reaches the owner through its own route.
};

constexpr std::size_t kMaxSuggestions = 8;

// The second group as its owner holds it now. The drop-down keeps no copy: it asks each time
// it shows or moves through the entries, so what it shows can never fall out of step with
// what the owner believes is on show.
using SuggestionSource = std::function<std::vector<DropDownEntry>()>;

class TermsDropDown {
 public:
  TermsDropDown(DropDownView& view, TextControl& box, const SearchHistory& history,
                SuggestionSource suggestions)
      : view_(view), box_(box), history_(history), suggestions_(std::move(suggestions)) {}

  // A key pressed in the terms box, before the box acts on it; true when the drop-down took it.
  bool OnKeyDown(int key);
  // The box's text changed: typing, or a paste. Texts the drop-down puts in are not news: true
  // only for a change by the user, which is what the second group's source must hear of.
  bool OnTextChanged();
  // A click on entry `index`: its text goes into the box and the drop-down closes; false
  // for an index that shows nothing, or once the drop-down has closed.
  bool Choose(int index);
  // Closes it; false when it was closed already.
  bool Close();

  // The source's group changed (at most kMaxSuggestions of it are shown). Shown at once while
  // the user is working in the box (the drop-down is open, or has been typed into since it
  // last closed); otherwise at the next opening.
  void SuggestionsChanged();

  bool IsOpen() const { return open_; }
  int Highlighted() const { return highlight_; }

 private:
  std::vector<DropDownEntry> Suggestions() const;
  int Count() const;
  DropDownEntry Entry(int index) const;
  void Refill(const std::string& typed);
  void Present(int keep);
  void Move(int step);
  void PutInBox(const std::string& text);

  DropDownView& view_;
  TextControl& box_;
  const SearchHistory& history_;
  SuggestionSource suggestions_;
  std::vector<DropDownEntry> matches_;
  std::string typed_;  // the box's text as the user left it
  bool open_ = false;
  bool listening_ = false;  // the user is at work in the box: suggestions may show
  int highlight_ = -1;
  bool putting_ = false;  // the drop-down itself is changing the box's text
};

}  // namespace querlo
