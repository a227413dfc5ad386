// The query bar's window on Windows: fQuery with its controls, each message routed to one
// handler of the QueryBar built on them.
#pragma once

#include <functional>
#include <memory>

#include "bar/bar_host.h"
#include "bar/query_bar.h"
#include "platform/controls_win.h"

namespace querlo {

constexpr const char* kBarWindowClass = "QuerloQueryBar";

// Control ids. None is IDOK or IDCANCEL, which the dialog manager sends for Enter and Esc.
constexpr int kComboId = 101;
constexpr int kLabelId = 102;
constexpr int kQueryTextId = 103;
constexpr int kGoId = 104;
constexpr int kMinId = 105;

class BarWindow : public LoadedBar, public std::enable_shared_from_this<BarWindow> {
 public:
  // The window, hidden at its design place, its controls, and the controller on them; null
  // when the window cannot be made. The services must outlive the bar.
  static std::shared_ptr<BarWindow> Create(const BarServices& services);
  ~BarWindow() override;
  BarWindow(const BarWindow&) = delete;
  BarWindow& operator=(const BarWindow&) = delete;

  FormWindow& Form() override { return form_; }
  QueryBar& Controller() override { return *bar_; }
  void Close() override;
  bool Foreground() const override;
  void BringForward() override;
  HWND hwnd() const { return form_.hwnd(); }

 private:
  BarWindow() = default;
  bool CreateControls();
  void Connect();
  bool Route(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  bool RouteCommand(int id, int code);
  void Activate();
  // A handler to run later, by then only if the bar is still alive and open.
  std::function<void()> Deferred(void (QueryBar::*handler)());
  // The bar while it is alive and not closing; events that arrive later reach nobody.
  static std::shared_ptr<BarWindow> Live(const std::weak_ptr<BarWindow>& weak);

  Win32Font font_;
  Win32Font go_font_;
  Win32Form form_;
  Win32List combo1_;
  Win32Label label1_;
  Win32Text txt_query_;
  Win32Button btn_go_;
  Win32Button btn_d_;
  std::unique_ptr<QueryBar> bar_;
  bool closing_ = false;
};

// What the tray's BarHost builds its bars with.
BarFactory MakeBarWindowFactory(const BarServices& services);

}  // namespace querlo
