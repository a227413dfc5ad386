// A search with every engine of one category: Ctrl with GO. Which category, and in what order
// its engines open, are the core's rules (links/category_search.h); here is when the bar asks,
// what it opens at once, and the rest that follow on the window's timer. A browser that was not
// running starts with the first address; a burst of the others while it starts would be
// dropped (Edge does: sindresorhus/open #32), so they wait, and then come one at a time.
//
// The rest belong to this bar: hiding it (the search itself hides it) lets them go on; Esc,
// a new whole-category search, and the bar's unloading (Open Link File, Exit) drop them.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bar/bar_texts.h"
#include "bar/list_modes.h"
#include "bar/query_bar.h"
#include "links/url_builder.h"

namespace querlo {

namespace {

constexpr int kFirstWaitMs = 1000;  // for the browser to start
constexpr int kNextWaitMs = 200;

std::string ManySearchesQuestion(std::size_t count, const std::string& category) {
  return "This opens " + std::to_string(count) + " searches at once, one with each engine of " +
         category + ". Open them all?";
}

}  // namespace

void QueryBar::OnCategoryGoClick(bool shift) {
  CloseTermsDropDown();
  suggest_.Clear();
  std::string terms;
  const std::optional<links::CategoryChoice> choice = ChooseTypedCategory(terms);
  if (!choice) return;  // the file could not be read, and the user has been told
  if (choice->engines.empty()) {
    w_.label1.SetText(choice->why_not);
    keyword_label_ = true;  // the next change of the terms puts the description back
    return;
  }
  if (!AgreeToOpen(*choice, terms)) return;
  StartCategorySearch(links::CategoryOpenings(choice->engines, terms), shift);
}

// The category from one reading of the file; `terms` receives the terms without a keyword word.
std::optional<links::CategoryChoice> QueryBar::ChooseTypedCategory(std::string& terms) {
  if (CheckLinkFile(links_)) return std::nullopt;
  LinkText file;
  const ReadResult read = ReadLinkFile(links_, file);
  if (read != ReadResult::Done) {
    s_.ui.MessageBox(MsgIcon::Exclamation, MsgButtons::Ok, kBarMessageTitle, UnreadText(read));
    return std::nullopt;
  }
  terms = w_.txt_query.Text();
  const links::KeywordResolution keyword = links::ResolveKeyword(file.text(), terms);
  if (keyword.engine) terms = keyword.terms;
  links::ListShown shown;
  shown.category_mode = IsCategoryMode(w_.combo1);
  shown.selected = w_.combo1.SelectedIndex();
  shown.selected_item = w_.combo1.Item(shown.selected);
  shown.category_line = static_cast<std::size_t>(std::max(members_.category_line, 0));
  return links::ChooseCategory(file.text(), keyword.engine ? &*keyword.engine : nullptr, shown);
}

// Each question once for the whole category: the number of searches first, No its default;
// then the empty terms, as GO asks it.
bool QueryBar::AgreeToOpen(const links::CategoryChoice& choice, const std::string& terms) {
  const std::size_t count = choice.engines.size();
  if (count > links::kCategoryOpensWithoutAsking &&
      s_.ui.MessageBox(MsgIcon::Question, MsgButtons::YesNoDefaultNo, kBarMessageTitle,
                       ManySearchesQuestion(count, choice.category)) != MsgAnswer::Yes)
    return false;
  return !links::AsksAboutEmptyTerms(choice.engines, terms) || ConfirmEmptyTerms(s_.ui);
}

// The rest are in place before the first opens: a message box of that opening lets events in,
// and an Esc among them must find them to drop. A new whole-category search among them is a
// new run, which has its own wait and label when the opening returns.
void QueryBar::StartCategorySearch(std::vector<links::CategoryOpening> openings,
                                   bool private_window) {
  if (openings.empty()) return;
  w_.category_timer.Stop();
  const links::CategoryOpening first = openings.front();
  const unsigned run = category_rest_.Start(std::vector<links::CategoryOpening>(
      std::make_move_iterator(openings.begin() + 1), std::make_move_iterator(openings.end())));
  category_private_ = private_window;
  w_.label1.SetText(kSendingQuery);
  w_.label1.SetBold(true);
  w_.label1.Refresh();
  RecordSearch();  // before the box can change, inside the opening
  std::string note;
  OpenAddress(first.address, first.url_template, private_window, note);
  if (category_rest_.Run() != run) return;
  if (!category_rest_.Empty()) w_.category_timer.Start(kFirstWaitMs);
  if (s_.globals.on_top) {
    SetTopMost(true);
  } else {
    w_.form.Hide();
  }
  ShowLabelAfterSearch(note);
}

// The timer is stopped while an address opens: a message box of that opening would otherwise
// let the next expiry in, inside it.
void QueryBar::OnCategoryTimer() {
  w_.category_timer.Stop();
  const std::optional<links::CategoryOpening> opening = category_rest_.Next();
  if (!opening) return;
  const unsigned run = category_rest_.Run();
  std::string note;
  OpenAddress(opening->address, opening->url_template, category_private_, note);
  if (category_rest_.Run() != run) return;  // dropped, or replaced by a new search
  if (!category_rest_.Empty()) w_.category_timer.Start(kNextWaitMs);
  if (!note.empty()) w_.label1.SetText(note);
}

void QueryBar::DropCategoryRest() {
  category_rest_.Drop();
  w_.category_timer.Stop();
}

}  // namespace querlo
