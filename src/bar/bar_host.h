// The query bar as the tray sees it: loaded on first use, unloaded only on request.
#pragma once

#include <functional>
#include <memory>

#include "bar/query_bar.h"
#include "platform/toolkit.h"
#include "tray/bar_service.h"

namespace querlo {

// One loaded bar: its window with its controls, and the controller built on them.
class LoadedBar {
 public:
  virtual ~LoadedBar() = default;
  virtual FormWindow& Form() = 0;
  virtual QueryBar& Controller() = 0;
  // Destroys the window at once. The object itself may live a little longer: a handler of the
  // bar that was running when the bar was unloaded (the tray's menu can run inside one, where
  // the bar lets pending events run) finishes on it first.
  virtual void Close() = 0;
  // Whether the bar's window is the foreground window; BringForward makes it so, with the
  // focus in the terms box.
  virtual bool Foreground() const = 0;
  virtual void BringForward() = 0;
};

// Builds a new bar, hidden and not yet loaded; null when its window cannot be made.
using BarFactory = std::function<std::shared_ptr<LoadedBar>()>;

class BarHost : public BarService {
 public:
  explicit BarHost(BarFactory factory);
  ~BarHost() override;
  BarHost(const BarHost&) = delete;
  BarHost& operator=(const BarHost&) = delete;

  bool Loaded() const override;
  void Load() override;  // nothing when it is loaded already
  void Unload() override;
  bool Visible() override;
  void Show() override;
  void Hide() override;
  void Repaint() override;
  bool Active() override;
  void Activate() override;
  int Top() override;
  int Left() override;
  void SetTopMost(bool on) override;
  void LayoutBoxed() override;
  void LayoutHorizontal() override;
  void ShowTerms(const std::string& terms) override;
  void ShowSelectionNote(const std::string& note) override;
  bool SearchTerms(const std::string& terms) override;
  void SuggestSwitched() override;
  void IconsSwitched() override;

 private:
  // The loaded bar, loading it first when it is not; null when it cannot be made. The caller
  // holds it for the length of its call, so an unload from inside leaves it valid.
  std::shared_ptr<LoadedBar> Bar();

  BarFactory factory_;
  std::shared_ptr<LoadedBar> bar_;
};

}  // namespace querlo
