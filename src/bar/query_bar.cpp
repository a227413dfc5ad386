#include "bar/query_bar.h"

#include <string>

#include "bar/bar_texts.h"
#include "bar/list_modes.h"
#include "links/url_builder.h"
#include "platform/scoped_flag.h"
#include "platform/twips.h"
#include "settings/setting_values.h"

namespace querlo {

QueryBar::QueryBar(const BarWidgets& widgets, const BarServices& services)
    : w_(widgets),
      s_(services),
      links_{services.ui,      services.files, widgets.combo1, widgets.label1,
             services.globals, members_,       services.legacy},
      terms_(widgets.drop_down, widgets.txt_query, services.history,
             [this] { return SuggestionEntries(); }),
      suggest_(widgets.suggest_timer, widgets.suggest_transport,
               [this](const std::vector<std::string>&) { terms_.SuggestionsChanged(); }) {
  w_.combo1.SetClickHandler([this] { OnListClick(); });
}

QueryBar::~QueryBar() {
  w_.combo1.SetClickHandler(nullptr);
}

void QueryBar::Load() {
  Globals& g = s_.globals;
  const SuppressClicks loading(g.suppress_click);
  if (g.link_file.find_first_not_of(' ') == std::string::npos) {
    s_.ui.EndProgram();
    return;
  }

  if (IsHorizontalLayout(s_.settings.Read(kAppName, "System", "window", "horizontal"))) {
    LayoutHorizontal();
  } else {
    LayoutBoxed();
  }

  // A text that is no Boolean keeps the default: the bar stays on top.
  const auto on_top = ParseBoolean(s_.settings.Read(kAppName, "System", "ontop", "true"));
  g.on_top = on_top.value_or(true);
  if (g.on_top) SetTopMost(true);

  // A file that cannot be read leaves the home-page entry alone; the load goes on regardless,
  // so the flag raised above is always lowered below and the first real click is not lost.
  LoadCategories(links_);

  const SuppressClicks by_code(g.suppress_click);
  w_.combo1.SetSelectedIndex(1);  // no item 1: the selection stays as it was
}

void QueryBar::OnActivate() {
  w_.txt_query.SetFocus();
}

void QueryBar::OnKeyUp(int key) {
  if (key != kKeyEscape) return;
  DropCategoryRest();
  // The first Esc closes an open drop-down, the next hides the bar.
  if (!CloseTermsDropDown()) w_.form.Hide();
}

void QueryBar::OnMinClick() {
  w_.form.Hide();
}

// A skipped click still lets pending events run, and every click, skipped or not, lowers the
// flag: one raising of it skips exactly one click.
void QueryBar::OnListClick() {
  if (!s_.globals.suppress_click) {
    s_.ui.SetWaitCursor(true);
    RunClickBranch();
    s_.ui.SetWaitCursor(false);
  }
  s_.ui.PumpEvents();
  s_.globals.suppress_click = false;
}

void QueryBar::RunClickBranch() {
  switch (ChooseClickBranch(w_.combo1)) {
    case ClickBranch::kOpenCategory:
      OpenCategory();
      break;
    case ClickBranch::kHomeEntry:
      w_.label1.SetText(members_.Description(0));
      break;
    case ClickBranch::kBackUp:
      BackUpToCategories();
      break;
    case ClickBranch::kEngine:
      ShowDescriptionOfSelection();
      break;
  }
}

// Every step goes ahead whatever the one before did: a missing file leaves the categories in
// place, and the list is still dropped down.
void QueryBar::OpenCategory() {
  members_.last_category = w_.combo1.SelectedIndex();
  LoadEngines(links_);
  LookUpEngineIcons();
  s_.ui.PumpEvents();
  s_.windows.ShowDropDown(w_.combo1.Handle());
  w_.label1.SetText(kBarCaption);
}

void QueryBar::BackUpToCategories() {
  LoadCategories(links_);
  {
    const SuppressClicks by_code(s_.globals.suppress_click);
    w_.combo1.SetSelectedIndex(members_.last_category);  // gone from an edited file: ignored
  }
  s_.ui.PumpEvents();
  s_.windows.ShowDropDown(w_.combo1.Handle());
  w_.label1.SetText(kBarCaption);
}

void QueryBar::ShowDescriptionOfSelection() {
  w_.label1.SetText(members_.Description(w_.combo1.SelectedIndex()));
}

void QueryBar::OnListKeyDown(int key) {
  if (IsBrowseKey(key)) s_.globals.suppress_click = true;
}

void QueryBar::OnListKeyUp(int key) {
  if (key == kKeyEnter) {
    OnListClick();
  } else if (IsBrowseKey(key)) {
    ShowDescriptionOfSelection();
    // Up on the first item or Down on the last moves nothing and raises no click, which would
    // leave the flag up to swallow the user's next real pick. The click a moving key raises
    // has already run before the key comes back up, so lowering it here skips nothing.
    s_.globals.suppress_click = false;
  }
}

void QueryBar::OnListGotFocus() {
  if (!s_.globals.on_top) return;
  SetTopMost(false);
  s_.ui.PumpEvents();
}

// Back on top, and active again while the focus stays in the bar; but never taken from the
// program the user has just clicked: SetWindowPos with flags 0 would activate the bar over it
// (Wine lets it; so does Windows during the switch).
void QueryBar::OnListLostFocus(bool focus_in_bar) {
  if (s_.globals.on_top) SetTopMost(true, focus_in_bar);
}

void QueryBar::OnTextGotFocus() {
  w_.btn_go.SetDefault(true);
  w_.txt_query.Select(0, static_cast<int>(w_.txt_query.Text().size()));
}

void QueryBar::OnTextLostFocus(bool focus_in_bar) {
  w_.btn_go.SetDefault(false);
  CloseTermsDropDown();
  if (s_.globals.on_top) SetTopMost(true, focus_in_bar);
}

void QueryBar::OnGoClick(bool shift) {
  CloseTermsDropDown();
  suggest_.Clear();
  const std::optional<links::KeywordResolution> keyword = ResolveTypedKeyword();
  const bool by_keyword = keyword && keyword->engine;
  std::string note;
  if (by_keyword || GoGuardPasses(w_.combo1)) {
    w_.label1.SetText(kSendingQuery);
    w_.label1.SetBold(true);
    w_.label1.Refresh();
    members_.url = by_keyword ? BuildKeywordUrl(*keyword) : BuildUrl(links_, w_.txt_query);
    const bool opened =
        !members_.url.empty() && OpenAddress(members_.url, TemplateSearched(keyword), shift, note);
    if (opened) RecordSearch();
    if (s_.globals.on_top) {
      SetTopMost(true);
    } else if (opened) {
      w_.form.Hide();
    }
  } else {
    s_.ui.MessageBox(MsgIcon::Information, MsgButtons::Ok, kBarMessageTitle, kNoEngineSelected);
  }
  ShowLabelAfterSearch(note);
}

// The selected entry's description, or what the terms name, or the note of the search.
void QueryBar::ShowLabelAfterSearch(const std::string& note) {
  ShowDescriptionOfSelection();
  keyword_label_ = false;
  if (note.empty()) {
    ShowLabelForTerms();
  } else {
    w_.label1.SetText(note);
  }
  w_.label1.SetBold(false);
}

void QueryBar::SetTopMost(bool on, bool activate) {
  const FormWindow& form = w_.form;
  const double tpp_x = form.TwipsPerPixelX();
  const double tpp_y = form.TwipsPerPixelY();
  s_.windows.SetWindowPos(form.Handle(), on, TwipsToPixels16(form.Left(), tpp_x),
                          TwipsToPixels16(form.Top(), tpp_y), TwipsToPixels16(form.Width(), tpp_x),
                          TwipsToPixels16(form.Height(), tpp_y), activate);
}

}  // namespace querlo
