// What the tray needs of the query bar. The bar is loaded on first use: every operation but
// Loaded, Load and Unload first loads it when it is not loaded, which runs its whole load
// sequence and leaves it shown.
#pragma once

#include <string>

namespace querlo {

class BarService {
 public:
  virtual ~BarService() = default;
  virtual bool Loaded() const = 0;
  // Creates the bar's window and runs its load sequence (which ends the program when no link
  // file is set).
  virtual void Load() = 0;
  virtual void Unload() = 0;  // nothing when not loaded
  virtual bool Visible() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Repaint() = 0;
  // Whether the bar is the active (foreground) window.
  virtual bool Active() = 0;
  // Makes the bar the active window with the focus in its terms box, their text selected.
  virtual void Activate() = 0;
  virtual int Top() = 0;  // twips
  virtual int Left() = 0;
  virtual void SetTopMost(bool on) = 0;
  virtual void LayoutBoxed() = 0;
  virtual void LayoutHorizontal() = 0;
  // Terms from outside the bar (QueryBar's query_bar_external.cpp). ShowTerms puts them into
  // the box with the cursor at their end and the label showing what it shows for them;
  // ShowSelectionNote says in the label why no text was taken (SelectionNote). SearchTerms puts
  // them into the box and, when they hold a known keyword or the list shows an engine, does what
  // Enter does and returns true; otherwise false, and ShowTerms shows them to the user.
  virtual void ShowTerms(const std::string& terms) = 0;
  virtual void ShowSelectionNote(const std::string& note) = 0;
  virtual bool SearchTerms(const std::string& terms) = 0;
  // Globals::suggest was switched: a loaded bar follows at once (off cancels what it has asked
  // for and shows none). It does not load the bar.
  virtual void SuggestSwitched() = 0;
  // Globals::icons was switched: a loaded bar's list shows the engines' icons or names only.
  // It does not load the bar.
  virtual void IconsSwitched() = 0;
};

}  // namespace querlo
