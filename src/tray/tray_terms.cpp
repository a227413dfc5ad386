// Terms that reach the tray from outside the bar: the selected text of the window in front (the
// selection hotkey) and terms handed over from the command line. The clipboard's steps are
// selection_copier.cpp's; what the bar does with the terms is QueryBar's (query_bar_external.cpp).
#include <string>
#include <utility>

#include "platform/scoped_flag.h"
#include "tray/terminals.h"
#include "tray/tray_controller.h"

namespace querlo {

void TrayController::OnSelectionHotkey() {
  if (busy_ || !selection_hotkey_) return;
  {
    const ScopedFlag handling(busy_);
    // Read at each press: a program added to the list counts from the next one.
    const std::string no_copy = s_.settings.Read(kAppName, "System", kNoCopyKey, "");
    // Copied before the bar shows: the bar would take the front from the window with the text.
    CopiedSelection copied;
    {
      const ScopedFlag copying(copying_selection_);
      copied = copier_.Copy(HotkeyKeys(*selection_hotkey_), s_.window.Handle(), no_copy);
    }
    if (copier_.Watching()) {
      s_.window.StartTimer(kLateCopyPollMilliseconds);
    } else {
      s_.window.StopTimer();
    }
    ShowBar();
    s_.bar.Activate();
    if (copied.terms) {
      s_.bar.ShowTerms(*copied.terms);
    } else {
      s_.bar.ShowSelectionNote(SelectionNote(copied.problem));
    }
  }
  RunOfferedTerms();
}

// Runs whatever the tray is doing: it only puts the user's clipboard back.
void TrayController::OnTimer() {
  copier_.OnTimer();
  if (!copier_.Watching()) s_.window.StopTimer();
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
