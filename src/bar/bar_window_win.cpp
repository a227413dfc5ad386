#include "bar/bar_window_win.h"

#include <utility>

#include "bar/bar_texts.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"

namespace querlo {

namespace {

constexpr const char* kFontFace = "MS Sans Serif";
constexpr double kFontPoints = 8.25;
// The opened list's height at 96 DPI; the closed field's follows the list's font.
constexpr int kListPixels = 240;

}  // namespace

std::shared_ptr<BarWindow> BarWindow::Create(const BarServices& services, icons::IconBook* book) {
  std::shared_ptr<BarWindow> window(new BarWindow());
  window->book_ = book;
  if (!window->CreateControls()) return nullptr;
  BarWidgets widgets{window->form_,           window->combo1_,         window->label1_,
                     window->txt_query_,      window->btn_go_,         window->btn_d_,
                     window->drop_down_,      *window->suggest_timer_, *window->suggest_transport_,
                     *window->category_timer_};
  window->bar_ = std::make_unique<QueryBar>(widgets, services);
  window->Connect();
  window->ConnectIcons();
  return window;
}

BarWindow::~BarWindow() {
  Close();
}

// The design places, in twips; the layouts replace them all. The fonts are made for the DPI of
// the monitor the window is on.
bool BarWindow::CreateControls() {
  // No border, caption or buttons; a tool window has no taskbar button; WS_EX_CONTROLPARENT
  // lets the dialog manager move between the controls.
  if (!form_.Create(kBarWindowClass, kBarCaption, WS_POPUP | WS_CLIPCHILDREN,
                    WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, {30, 8070, 11895, 450})) {
    return false;
  }
  HWND parent = form_.hwnd();
  const int dpi = DrawingDpi(parent);
  font_.Create(kFontFace, kFontPoints, false, dpi);
  go_font_.Create(kFontFace, kFontPoints, true, dpi);
  AddDialogWindow(parent);
  HFONT font = font_.handle();
  return combo1_.Create(parent, kComboId, {30, 0, 3810, 315}, font, kListPixels) &&
         label1_.Create(parent, kLabelId, kBarCaption, {3915, 45, 2880, 315}, font) &&
         txt_query_.Create(parent, kQueryTextId, {6885, 60, 1605, 315}, font) &&
         btn_go_.Create(parent, kGoId, "&GO", {8595, 60, 480, 315}, go_font_.handle()) &&
         btn_d_.Create(parent, kMinId, "Min", {9255, 105, 435, 315}, font) &&
         drop_down_.Create(parent, txt_query_.hwnd(), font) && CreateSuggestions(parent);
}

bool BarWindow::CreateSuggestions(HWND window) {
  suggest_timer_ = std::make_unique<suggest::WinSuggestTimer>(window, kSuggestTimerId);
  suggest_transport_ =
      std::make_unique<suggest::WinSuggestTransport>(window, kSuggestAnswerMessage);
  category_timer_ = std::make_unique<suggest::WinSuggestTimer>(window, kCategoryTimerId);
  return true;
}

std::shared_ptr<BarWindow> BarWindow::Live(const std::weak_ptr<BarWindow>& weak) {
  std::shared_ptr<BarWindow> self = weak.lock();
  return self && !self->closing_ && self->bar_ ? self : nullptr;
}

// Every handler holds the bar for as long as it runs: a handler may let pending events run,
// and one of them may unload the bar under it.
void BarWindow::Connect() {
  const std::weak_ptr<BarWindow> weak = weak_from_this();
  form_.on_message = [weak](UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    const std::shared_ptr<BarWindow> self = Live(weak);
    return self && Guarded(false, [&] { return self->Route(message, wparam, lparam, result); });
  };
  combo1_.on_key_down = [weak](int key) {
    if (const auto self = Live(weak)) self->bar_->OnListKeyDown(key);
  };
  combo1_.on_key_up = [weak](int key) {
    if (const auto self = Live(weak)) self->bar_->OnListKeyUp(key);
  };
  label1_.on_mouse_down = [weak](int button) {
    if (const auto self = Live(weak)) self->bar_->OnLabelMouseDown(button);
  };
  label1_.on_double_click = [weak] {
    if (const auto self = Live(weak)) self->bar_->OnLabelDoubleClick();
  };
  txt_query_.on_key_down = [weak](int key) {
    const auto self = Live(weak);
    return self && self->bar_->OnTextKeyDown(key);
  };
  drop_down_.on_click = [weak](int index) {
    if (const auto self = Live(weak)) self->bar_->OnDropDownClick(index);
  };
}

// The list asks the controller which icon a row shows, and the book draws it; the book's
// fetched icons draw the rows again as they arrive.
void BarWindow::ConnectIcons() {
  const std::weak_ptr<BarWindow> weak = weak_from_this();
  combo1_.rows_have_icons = [weak] {
    const auto self = Live(weak);
    return self && self->book_ != nullptr && self->bar_->RowIconsShown();
  };
  combo1_.draw_icon = [weak](HDC dc, int index, const RECT& box) {
    if (const auto self = Live(weak)) self->DrawRowIcon(dc, index, box);
  };
  if (book_ != nullptr) {
    book_watcher_ = book_->Watch([weak] {
      if (const auto self = Live(weak)) self->combo1_.RedrawRows();
    });
  }
  combo1_.RowIconsChanged();
}

void BarWindow::DrawRowIcon(HDC dc, int index, const RECT& box) {
  bar_->OnRowDrawn(index);
  const RowIcon icon = bar_->RowIconOf(index);
  if (icon.kind == RowIconKind::kFolder) book_->DrawFolder(dc, box);
  if (icon.kind == RowIconKind::kEngine) book_->DrawEngine(dc, icon.stem, box);
}

std::function<void()> BarWindow::Deferred(void (QueryBar::*handler)()) {
  return Deferred([handler](QueryBar& bar) { (bar.*handler)(); });
}

std::function<void()> BarWindow::Deferred(std::function<void(QueryBar&)> handler) {
  const std::weak_ptr<BarWindow> weak = weak_from_this();
  return [weak, handler = std::move(handler)] {
    if (const auto self = Live(weak)) handler(*self->bar_);
  };
}

// The bar, one of its controls, or the list's opened part, which the system keeps apart.
bool BarWindow::OwnsFocus(HWND window) const {
  if (window == nullptr) return false;
  if (window == hwnd() || IsChild(hwnd(), window)) return true;
  COMBOBOXINFO list = {};
  list.cbSize = sizeof list;
  return GetComboBoxInfo(combo1_.hwnd(), &list) && window == list.hwndList;
}

void BarWindow::Close() {
  if (closing_) return;
  closing_ = true;
  // Exit and a new link file: what this bar's list queued is asked no more.
  if (book_ != nullptr) {
    book_->Stop();
    book_->Unwatch(book_watcher_);
  }
  RemoveDialogWindow(form_.hwnd());
  drop_down_.Destroy();
  form_.Destroy();
}

bool BarWindow::Route(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  QueryBar& bar = *bar_;
  switch (message) {
    case WM_COMMAND:
      return RouteCommand(LOWORD(wparam), HIWORD(wparam));
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE || HIWORD(wparam) != 0) return false;
      Activate();
      return true;
    case WM_SETFOCUS:  // the bar itself, not one of its controls
      bar.OnFormGotFocus();
      return false;
    case WM_KILLFOCUS:
      bar.OnFormLostFocus();
      return false;
    case WM_KEYUP:
      bar.OnKeyUp(static_cast<int>(wparam));
      return false;
    case kDpiChangedMessage:
      ChangeDpi(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return true;
    case WM_WINDOWPOSCHANGED:  // every way of hiding or moving the bar ends here
      FormMoved(*reinterpret_cast<const WINDOWPOS*>(lparam));
      return false;
    case WM_LBUTTONDOWN:  // the bar's bare surface
      bar.OnFormMouseDown(kLeftButton);
      return true;
    case WM_RBUTTONDOWN:
      bar.OnFormMouseDown(kRightButton);
      return true;
    case WM_MBUTTONDOWN:
      bar.OnFormMouseDown(kMiddleButton);
      return true;
    case WM_TIMER:
      if (wparam == kSuggestTimerId) bar.OnSuggestTimer();
      if (wparam == kCategoryTimerId) bar.OnCategoryTimer();
      return wparam == kSuggestTimerId || wparam == kCategoryTimerId;
    case kSuggestAnswerMessage:
      if (const auto answer = suggest_transport_->Take())
        bar.OnSuggestAnswer(answer->first, answer->second);
      return true;
    case WM_CLOSE:
      // Alt+F4 and the like: the bar is the tray's to unload, so it only hides.
      form_.Hide();
      return true;
    default:
      return false;
  }
}

bool BarWindow::RouteCommand(int id, int code) {
  QueryBar& bar = *bar_;
  switch (id) {
    case kComboId:
      if (code == CBN_SELCHANGE) combo1_.RaiseClick();
      if (code == CBN_SETFOCUS) combo1_.RaiseAfterPress(Deferred(&QueryBar::OnListGotFocus));
      if (code == CBN_KILLFOCUS) {
        const bool in_bar = OwnsFocus(combo1_.focus_taker());
        combo1_.RaiseAfterPress(
            Deferred([in_bar](QueryBar& controller) { controller.OnListLostFocus(in_bar); }));
      }
      return true;
    case kQueryTextId:
      if (code == EN_SETFOCUS) bar.OnTextGotFocus();
      if (code == EN_KILLFOCUS) bar.OnTextLostFocus(OwnsFocus(txt_query_.focus_taker()));
      if (code == EN_CHANGE) bar.OnTextChange();
      return true;
    case kGoId:  // a click, Alt+G, or Enter while GO is the default button
      // Every search arrives here as BN_CLICKED, while Shift or Ctrl is still down for a
      // Shift+Enter or a Ctrl+click: the keys' state as of this message tells them apart.
      if (code != BN_CLICKED) return true;
      if (GetKeyState(VK_CONTROL) < 0) {
        bar.OnCategoryGoClick(GetKeyState(VK_SHIFT) < 0);
      } else {
        bar.OnGoClick(GetKeyState(VK_SHIFT) < 0);
      }
      return true;
    case kMinId:
      if (code == BN_CLICKED) bar.OnMinClick();
      return true;
    case IDCANCEL:  // Esc, from whichever control has the focus
      bar.OnKeyUp(kKeyEscape);
      return true;
    case IDOK:  // Enter with no default button: nothing
      return true;
    default:
      return false;
  }
}

// The controller moves the focus into the text box. Where it could not, the bar keeps the
// focus itself, as the system would have given it.
void BarWindow::Activate() {
  bar_->OnActivate();
  HWND focus = GetFocus();
  if (focus != hwnd() && !IsChild(hwnd(), focus)) SetFocus(hwnd());
}

// The bar moved to a monitor of another DPI, or its monitor's DPI changed. Windows stretches
// nothing for a window that is aware of each monitor's DPI: new fonts, every place set again
// in twips at the new scale, from the rectangle that Windows suggests.
void BarWindow::ChangeDpi(int dpi, const RECT& suggested) {
  bar_->EraseFrame();  // at the old size, before anything moves
  form_.SetDpi(dpi);
  Win32Font font, go_font;
  font.Create(kFontFace, kFontPoints, false, dpi);
  go_font.Create(kFontFace, kFontPoints, true, dpi);
  for (SubclassedWindow* control :
       {static_cast<SubclassedWindow*>(&combo1_), static_cast<SubclassedWindow*>(&label1_),
        static_cast<SubclassedWindow*>(&txt_query_), static_cast<SubclassedWindow*>(&btn_d_)}) {
    control->SetFont(font.handle());
  }
  btn_go_.SetFont(go_font.handle());
  drop_down_.SetFont(font.handle(), dpi);
  // The old fonts go once no control draws with them.
  font_ = std::move(font);
  go_font_ = std::move(go_font);
  SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  bar_->OnScaleChanged();
  drop_down_.FollowAnchor();
}

// The drop-down goes with the bar, and follows it when it moves (a drag of the label).
void BarWindow::FormMoved(const WINDOWPOS& place) {
  if (place.flags & SWP_HIDEWINDOW) {
    bar_->OnFormHidden();
  } else if (!(place.flags & SWP_NOMOVE)) {
    drop_down_.FollowAnchor();
  }
}

bool BarWindow::Foreground() const {
  return GetForegroundWindow() == hwnd();
}

// Becoming the foreground window activates the bar, and its activation puts the focus into the
// text box, which then selects its text. A bar that was hidden with the focus in the text box
// gets it back without the box hearing of it again, so its text is selected here as well.
void BarWindow::BringForward() {
  SetForegroundWindow(hwnd());
  if (GetFocus() == txt_query_.hwnd()) {
    bar_->OnTextGotFocus();
  } else {
    Activate();
  }
}

BarFactory MakeBarWindowFactory(const BarServices& services, icons::IconBook* book) {
  return [services, book]() -> std::shared_ptr<LoadedBar> {
    return BarWindow::Create(services, book);
  };
}

}  // namespace querlo
