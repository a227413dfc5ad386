// The engines' icons in the bar's list: which row shows which (RowIcons' rules), and when the
// keeper of the icons is asked for an engine list's hosts: only those of the rows on the
// screen and a page beyond them, so that a category of hundreds of engines asks for a few
// dozen. The icons themselves, their files and their fetching are the keeper's; the list
// never waits for them.
#include "bar/query_bar.h"

#include "bar/list_modes.h"

namespace querlo {

RowIcon QueryBar::RowIconOf(int index) const {
  if (index < 0) index = w_.combo1.SelectedIndex();
  return row_icons_.For(w_.combo1, index, s_.globals.icons);
}

// Only an engine list's hosts are asked for: a category's icon is the program's own folder.
// With icons off nothing is read and nothing leaves the computer.
void QueryBar::LookUpEngineIcons() {
  if (s_.globals.icons && !IsCategoryMode(w_.combo1)) {
    std::vector<std::optional<std::string>> templates =
        PeekTemplates(links_, w_.combo1.Count() - 1);
    // A host beyond ASCII names files and goes to the network in UTF-8, whatever the code page
    // the link file's text is in.
    if (!s_.legacy.TextsAreUtf8()) {
      for (std::optional<std::string>& url_template : templates)
        if (url_template) *url_template = s_.legacy.ToUtf8(*url_template);
    }
    row_icons_.SetEngines(templates);
    // The list opens at its top: the rows shown, and the page after them.
    WantRows(1, 2 * w_.combo1.RowsShown());
  }
  w_.combo1.RowIconsChanged();
}

void QueryBar::WantRows(int first, int last) {
  if (s_.icons == nullptr) return;
  const std::vector<icons::IconOrigin> origins = row_icons_.TakeOrigins(first, last);
  if (!origins.empty()) s_.icons->Want(origins);
}

// A row scrolled into view (or the closed field showing it) asks for itself and a page on.
void QueryBar::OnRowDrawn(int index) {
  if (!s_.globals.icons || IsCategoryMode(w_.combo1) || index < 1) return;
  WantRows(index, index + w_.combo1.RowsShown());
}

// Off means off: what was queued for the list is dropped, and nothing more is asked.
void QueryBar::OnIconsSwitched() {
  if (!s_.globals.icons && s_.icons != nullptr) s_.icons->Stop();
  LookUpEngineIcons();
}

}  // namespace querlo
