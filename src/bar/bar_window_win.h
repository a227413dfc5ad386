// The query bar's window on Windows: fQuery with its controls, each message routed to one
// handler of the QueryBar built on them.
#pragma once

#include <functional>
#include <memory>

#include "bar/bar_host.h"
#include "bar/drop_down_win.h"
#include "bar/query_bar.h"
#include "bar/terms_box_win.h"
#include "icons/icon_book_win.h"
#include "platform/controls_win.h"
#include "suggest/suggest_transport_win.h"

namespace querlo {

constexpr const char* kBarWindowClass = "QuerloQueryBar";

// Control ids. None is IDOK or IDCANCEL, which the dialog manager sends for Enter and Esc.
constexpr int kComboId = 101;
constexpr int kLabelId = 102;
constexpr int kQueryTextId = 103;
constexpr int kGoId = 104;
constexpr int kMinId = 105;
// The suggestions' timer, and the message that says a request's answer is waiting.
constexpr UINT_PTR kSuggestTimerId = 1;
constexpr UINT kSuggestAnswerMessage = WM_APP + 1;
// The timer of a whole-category search's engines still to open.
constexpr UINT_PTR kCategoryTimerId = 2;

class BarWindow : public LoadedBar, public std::enable_shared_from_this<BarWindow> {
 public:
  // The window, hidden at its design place, its controls, and the controller on them; null
  // when the window cannot be made. The services and the book (null: no icons are drawn)
  // must outlive the bar.
  static std::shared_ptr<BarWindow> Create(const BarServices& services,
                                           icons::IconBook* book = nullptr);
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
  bool CreateSuggestions(HWND window);
  void Connect();
  void ConnectIcons();
  void DrawRowIcon(HDC dc, int index, const RECT& box);
  bool Route(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  bool RouteCommand(int id, int code);
  void Activate();
  void FormMoved(const WINDOWPOS& place);
  void ChangeDpi(int dpi, const RECT& suggested);
  // A handler to run later, by then only if the bar is still alive and open.
  std::function<void()> Deferred(void (QueryBar::*handler)());
  std::function<void()> Deferred(std::function<void(QueryBar&)> handler);
  // Whether the window that takes the focus is the bar's own: then Keep On Top may activate it.
  bool OwnsFocus(HWND window) const;
  // The bar while it is alive and not closing; events that arrive later reach nobody.
  static std::shared_ptr<BarWindow> Live(const std::weak_ptr<BarWindow>& weak);

  Win32Font font_;
  Win32Font go_font_;
  Win32Form form_;
  Win32List combo1_;
  Win32Label label1_;
  TermsBox txt_query_;
  Win32Button btn_go_;
  Win32Button btn_d_;
  DropDownWindow drop_down_;
  // Made with the window they post to; the controller, which uses them, goes first.
  std::unique_ptr<suggest::WinSuggestTimer> suggest_timer_;
  std::unique_ptr<suggest::WinSuggestTransport> suggest_transport_;
  std::unique_ptr<suggest::WinSuggestTimer> category_timer_;
  std::unique_ptr<QueryBar> bar_;
  icons::IconBook* book_ = nullptr;
  int book_watcher_ = 0;
  bool closing_ = false;
};

// What the tray's BarHost builds its bars with.
BarFactory MakeBarWindowFactory(const BarServices& services, icons::IconBook* book = nullptr);

}  // namespace querlo
