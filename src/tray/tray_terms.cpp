// Terms that reach the tray from outside the bar: the selected text of the window in front (the
// selection hotkey) and terms handed over from the command line. The clipboard's steps are
// selection.cpp's; what the bar does with the terms is QueryBar's (query_bar_external.cpp).
#include <string>
#include <utility>

#include "platform/scoped_flag.h"
#include "tray/selection.h"
#include "tray/tray_controller.h"

namespace querlo {

void TrayController::OnSelectionHotkey() {
  if (busy_ || !selection_hotkey_) return;
  {
    const ScopedFlag handling(busy_);
    // Copied before the bar shows: the bar would take the front from the window with the text.
    const std::optional<std::string> terms =
        CopySelection(s_.clipboard, HotkeyKeys(*selection_hotkey_), s_.window.Handle());
    ShowBar();
    s_.bar.Activate();
    if (terms) {
      s_.bar.ShowTerms(*terms);
    } else {
      s_.bar.ShowNothingSelected();
    }
  }
  RunOfferedTerms();
}

bool TrayController::OfferTerms(const std::string& terms) {
  if (busy_ || offered_terms_) return false;
  offered_terms_ = terms;
  return true;
}

void TrayController::RunOfferedTerms() {
  if (busy_ || !offered_terms_) return;
  const std::string terms = std::move(*offered_terms_);
  offered_terms_.reset();
  SearchTerms(terms);
}

void TrayController::SearchTerms(const std::string& terms) {
  if (busy_) return;
  {
    const ScopedFlag handling(busy_);
    ShowBar();
    if (!s_.bar.SearchTerms(terms)) {
      s_.bar.Activate();
      s_.bar.ShowTerms(terms);
    }
  }
  RunOfferedTerms();
}

}  // namespace querlo
