// The query bar's behaviour: one method per event of the bar and its controls, plus the routines
// the tray shares (keep-on-top, colours, frame, layouts). The front end owns the window and
// its controls and routes each event to the method named after it; nothing here knows how the
// controls are drawn.
//
// The methods live in these files, each beside the rules it applies:
//   query_bar.cpp    the load sequence, the list, the text box, GO, Min, Esc and SetTopMost;
//   query_bar_terms.cpp  the terms box's keys and changes, and its drop-down of past searches;
//   query_bar_keywords.cpp  searching by a keyword in the terms;
//   query_bar_launch.cpp    opening the address in the engine's browser, in a private window
//                           when asked;
//   query_bar_suggest.cpp   suggestions from the engine being searched, while typing;
//   query_bar_category.cpp  a search with every engine of one category (Ctrl with GO);
//   query_bar_icons.cpp     which icon each row of the list shows;
//   query_bar_external.cpp  terms from outside: the selection hotkey and the command line;
//   bar_colours.cpp  ApplyColours, EraseFrame, the label's double click and mouse press, the
//                    bar's mouse press and focus events (colours, frame, dragging);
//   bar_layouts.cpp  LayoutHorizontal, LayoutBoxed and the placing of the controls in each.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "bar/row_icons.h"
#include "bar/search_history.h"
#include "bar/terms_drop_down.h"
#include "browsers/browser_rules.h"
#include "browsers/installed_browsers.h"
#include "globals.h"
#include "links/bar_members.h"
#include "links/category_search.h"
#include "links/keywords.h"
#include "links/link_reader.h"
#include "platform/default_browser.h"
#include "platform/file_system.h"
#include "platform/toolkit.h"
#include "platform/window_system.h"
#include "settings/settings_store.h"
#include "suggest/suggest_controller.h"
#include "suggest/suggest_table.h"

namespace querlo {

// The bar window and its controls. They must outlive the QueryBar built on them.
struct BarWidgets {
  FormWindow& form;  // fQuery
  ListControl& combo1;
  LabelControl& label1;
  TextControl& txt_query;
  ButtonControl& btn_go;
  ButtonControl& btn_d;     // "Min"
  DropDownView& drop_down;  // under the terms box
  // The bar window's timer and its requests for suggestions, answered on the window's thread.
  suggest::SuggestTimer& suggest_timer;
  suggest::SuggestTransport& suggest_transport;
  // Another timer of the window: the engines of a whole-category search that are still to open.
  suggest::SuggestTimer& category_timer;
};

struct BarServices {
  Ui& ui;
  WindowSystem& windows;
  SettingsStore& settings;
  const FileSystem& files;
  Globals& globals;
  const LegacyCodePage& legacy;                // link files in the system's code page before UTF-8
  SearchHistory& history;                      // the process's, shared with the tray
  const DefaultBrowser& browser;               // for private windows
  const suggest::SuggestTable& suggest_table;  // the engines' suggestion addresses
  icons::EngineIcons* icons = nullptr;         // the engines' icons; null: none is looked up
  // The browsers installed, and the user's rules of Browsers.txt: which engine opens in which.
  // Either null: every engine opens in the default browser.
  const browsers::BrowserRegistry* browsers = nullptr;
  const std::vector<browsers::BrowserRule>* browser_rules = nullptr;
};

class QueryBar {
 public:
  // Registers OnListClick as the list's click handler.
  QueryBar(const BarWidgets& widgets, const BarServices& services);
  ~QueryBar();
  QueryBar(const QueryBar&) = delete;
  QueryBar& operator=(const QueryBar&) = delete;

  // The load sequence. With a blank link-file path it ends the program and does nothing more.
  void Load();

  // fQuery
  void OnActivate();
  void OnKeyUp(int key);  // Esc hides the bar; the front end sends Esc here from any control
  void OnFormMouseDown(int button);
  void OnFormGotFocus();
  void OnFormLostFocus();

  // Combo1
  void OnListClick();
  void OnListKeyDown(int key);
  void OnListKeyUp(int key);
  void OnListGotFocus();
  // `focus_in_bar`: the focus moves to the bar or another of its controls, not to another
  // program's window.
  void OnListLostFocus(bool focus_in_bar);

  // txtQuery
  void OnTextGotFocus();
  void OnTextLostFocus(bool focus_in_bar);

  // The terms box's keys before it acts on them (true: taken, the box must not act), its text
  // changed (typed, pasted or set), and a click on an entry of its drop-down.
  bool OnTextKeyDown(int key);
  void OnTextChange();
  void OnDropDownClick(int index);
  // The bar went out of sight, whichever way: its drop-down goes with it.
  void OnFormHidden();
  TermsDropDown& terms() { return terms_; }
  // The suggestions' timer ran out; a request's answer arrived.
  void OnSuggestTimer();
  void OnSuggestAnswer(suggest::RequestId id, const suggest::FetchResult& result);
  // Globals::suggest was switched. Off cancels a request waiting or in flight and takes the
  // suggestions away at once; on asks again at the next keystroke.
  void OnSuggestSwitched();

  // The engines' icons (query_bar_icons.cpp): the icon row `index` of the list shows (-1: the
  // selected row's, for the closed field), the row about to be drawn, and Globals::icons was
  // switched.
  RowIcon RowIconOf(int index) const;
  bool RowIconsShown() const { return s_.globals.icons; }
  void OnRowDrawn(int index);
  void OnIconsSwitched();

  // btnGo (mouse, Alt+G, Enter in txtQuery), btnD. Every search starts here, a click on a
  // drop-down entry too; the front end knows which keys were held when it calls.
  // `shift`: Shift was held (Shift+Enter, Shift and a click): a private window is asked for.
  void OnGoClick(bool shift = false);
  void OnMinClick();

  // A whole category at once (query_bar_category.cpp): Ctrl with GO (Ctrl+Enter, Ctrl and a
  // click) searches every engine of one category, `shift` each in a private window. The first
  // opens now, the rest one at a time as the timer runs out; Esc drops those.
  void OnCategoryGoClick(bool shift = false);
  void OnCategoryTimer();

  // Label1
  void OnLabelDoubleClick();
  void OnLabelMouseDown(int button);

  // Terms from outside the bar (query_bar_external.cpp): the selected text of another window,
  // or the command line's. In the box with the cursor at their end and nothing selected, the
  // label showing what it shows for them; or the label saying why no text was taken;
  // or, when the terms hold a known keyword or the list shows an engine, searched as Enter
  // searches them (true; false: only put into the box).
  void ShowTerms(const std::string& terms);
  void ShowSelectionNote(const std::string& note);
  bool SearchTerms(const std::string& terms);

  // Shared routines.
  // `activate` false: SWP_NOACTIVATE, for a bar that has just lost the front.
  void SetTopMost(bool on, bool activate = true);
  void ApplyColours(int advance);
  void EraseFrame();
  void LayoutHorizontal();
  void LayoutBoxed();
  // The bar is drawn at a new scale (it moved to a monitor of another DPI, or its monitor's DPI
  // changed) and the window system has placed it: every place that the design and the active
  // layout keep in twips is set again, so that the pixels follow, and the frame is drawn anew.
  // The caller erases the old frame before the scale changes.
  void OnScaleChanged();

  BarMembers& members() { return members_; }
  const BarMembers& members() const { return members_; }

 private:
  void ShowDescriptionOfSelection();
  void OpenCategory();
  void BackUpToCategories();
  void RunClickBranch();
  void DrawFrame(Colour colour);
  void StartDrag(int button);
  void PlaceHorizontalControls();
  void PlaceBoxedControls();
  bool CloseTermsDropDown();  // false when it was not open
  void RecordSearch();
  // query_bar_keywords.cpp
  std::optional<links::KeywordResolution> ResolveTypedKeyword();
  void ShowLabelForTerms();
  void ShowLabelFor(const std::optional<links::KeywordResolution>& keyword);
  std::string BuildKeywordUrl(const links::KeywordResolution& found);
  // query_bar_launch.cpp
  // Opens the address (in the program's code page), in a private window when asked and the
  // browser is one that has them. False when nothing was opened. `note` receives what the
  // label should say afterwards.
  // `url_template`: the engine's, which picks its browser in Browsers.txt; none: the default
  // browser (the home page).
  bool OpenAddress(const std::string& address, const std::optional<std::string>& url_template,
                   bool private_window, std::string& note);
  bool OpenInDefaultBrowser(const std::string& address, bool private_window, std::string& note);
  // The template of the engine GO searches: the keyword's, else the selected engine's; none
  // for the home page.
  std::optional<std::string> TemplateSearched(
      const std::optional<links::KeywordResolution>& keyword);
  // A text of the program's (the terms box's, the link file's) in UTF-8, for what leaves the
  // program as UTF-8: the private window's command line, the suggestion request.
  std::string Utf8(const std::string& text) const;
  void ShowLabelAfterSearch(const std::string& note);
  // query_bar_category.cpp
  std::optional<links::CategoryChoice> ChooseTypedCategory(std::string& terms);
  bool AgreeToOpen(const links::CategoryChoice& choice, const std::string& terms);
  void StartCategorySearch(std::vector<links::CategoryOpening> openings, bool private_window);
  void DropCategoryRest();
  // query_bar_icons.cpp
  void LookUpEngineIcons();
  void WantRows(int first, int last);
  // query_bar_external.cpp
  void PutTerms(const std::string& terms);
  // query_bar_suggest.cpp
  void OnTermsTyped(const std::string& typed,
                    const std::optional<links::KeywordResolution>& keyword);
  std::vector<DropDownEntry> SuggestionEntries() const;

  BarWidgets w_;
  BarServices s_;
  BarMembers members_;
  LinkHost links_;
  TermsDropDown terms_;
  bool keyword_label_ = false;  // the label shows what a keyword in the terms names
  // The one owner of the suggestions: the drop-down asks it for them (SuggestionEntries).
  suggest::SuggestController suggest_;
  // The terms as last typed, and the keyword word that named their engine (its offsets only:
  // its views point into a text that is gone). A pick replaces the terms around that word.
  std::string suggest_typed_;
  std::optional<links::KeywordWord> suggest_word_;
  links::CategoryRest category_rest_;  // a category's addresses still to open, in order
  bool category_private_ = false;      // ...each in a private window
  RowIcons row_icons_;                 // the hosts of the engines listed last
};

}  // namespace querlo
