/*
 * Passes the tray's calls on to a single bar, which a factory builds when a call first needs it.
 * Most calls fetch it through Bar() and go on to its window or its controller. Where no bar can be
 * had, commands do nothing and queries answer false or 0.
 */
#include "bar/bar_host.h"

#include <utility>

namespace querlo {

BarHost::BarHost(BarFactory factory) : factory_(std::move(factory)) {}

BarHost::~BarHost() {
  Unload();
}

bool BarHost::Loaded() const {
  return bar_ != nullptr;
}

// The bar counts as loaded from the moment its window exists, so that an event handled inside
// its own load sequence finds it loaded rather than loading a second one.
void BarHost::Load() {
  if (bar_) return;
  // An empty std::function throws when called, hence the test. A null result leaves bar_ empty, so
  // the next call that needs a bar tries again.
  const std::shared_ptr<LoadedBar> bar = factory_ ? factory_() : nullptr;
  if (!bar) return;
  bar_ = bar;
  // The local pointer keeps the object alive here even if an event during the load calls Unload
  // and empties bar_.
  bar->Controller().Load();
}

void BarHost::Unload() {
  // The move empties bar_ before the window is destroyed, so Loaded() is already false during
  // Close, and a nested Unload finds nothing to close twice.
  const std::shared_ptr<LoadedBar> bar = std::move(bar_);
  if (bar) bar->Close();
}

std::shared_ptr<LoadedBar> BarHost::Bar() {
  if (!bar_) Load();
  return bar_;
}

bool BarHost::Visible() {
  const std::shared_ptr<LoadedBar> bar = Bar();
  return bar && bar->Form().Visible();
}

void BarHost::Show() {
  if (const std::shared_ptr<LoadedBar> bar = Bar()) bar->Form().Show();
}

void BarHost::Hide() {
  if (const std::shared_ptr<LoadedBar> bar = Bar()) bar->Form().Hide();
}

void BarHost::Repaint() {
  if (const std::shared_ptr<LoadedBar> bar = Bar()) bar->Form().Repaint();
}

bool BarHost::Active() {
  const std::shared_ptr<LoadedBar> bar = Bar();
  return bar && bar->Foreground();
}

void BarHost::Activate() {
  if (const std::shared_ptr<LoadedBar> bar = Bar()) bar->BringForward();
}

int BarHost::Top() {
  const std::shared_ptr<LoadedBar> bar = Bar();
  return bar ? bar->Form().Top() : 0;
}

int BarHost::Left() {
  const std::shared_ptr<LoadedBar> bar = Bar();
  return bar ? bar->Form().Left() : 0;
}

void BarHost::SetTopMost(bool on) {
  if (const std::shared_ptr<LoadedBar> bar = Bar()) bar->Controller().SetTopMost(on);
}

void BarHost::LayoutBoxed() {
  if (const std::shared_ptr<LoadedBar> bar = Bar()) bar->Controller().LayoutBoxed();
}

void BarHost::LayoutHorizontal() {
  if (const std::shared_ptr<LoadedBar> bar = Bar()) bar->Controller().LayoutHorizontal();
}

void BarHost::ShowTerms(const std::string& terms) {
  if (const std::shared_ptr<LoadedBar> bar = Bar()) bar->Controller().ShowTerms(terms);
}

void BarHost::ShowSelectionNote(const std::string& note) {
  if (const std::shared_ptr<LoadedBar> bar = Bar()) bar->Controller().ShowSelectionNote(note);
}

bool BarHost::SearchTerms(const std::string& terms) {
  const std::shared_ptr<LoadedBar> bar = Bar();
  return bar && bar->Controller().SearchTerms(terms);
}

// Reads bar_ directly, unlike the calls above, so a switch reaches a loaded bar but never builds
// one.
void BarHost::SuggestSwitched() {
  if (const std::shared_ptr<LoadedBar> bar = bar_) bar->Controller().OnSuggestSwitched();
}

void BarHost::IconsSwitched() {
  if (const std::shared_ptr<LoadedBar> bar = bar_) bar->Controller().OnIconsSwitched();
}

}  // namespace querlo
