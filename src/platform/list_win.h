// The toolkit's drop-down list, a combo box that draws its rows itself (see list_rows_win.cpp).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/widget_win.h"

namespace querlo {

// A drop-down list of style "list only" (CBS_DROPDOWNLIST). Its window is only as high as the
// closed field, which its font decides; the opened list's height is given at creation, in
// pixels at 96 DPI, and follows the DPI.
//
// It draws its rows itself, with the strings kept (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS), so
// that every message on its items works as on a plain list: a row may show an icon before its
// text, which its owner draws (draw_icon). The rows are as high as the font, and at least as
// high as an icon while icons show.
class Win32List : public Win32Widget<ListControl> {
 public:
  // An icon's side at 96 DPI, and its margins: before it, and between it and the text.
  static constexpr int kIconPixels = 16;
  static constexpr int kIconMargin = 2;
  static constexpr int kIconGap = 4;

  bool Create(HWND parent, int id, const TwipsPlace& place, HFONT font, int list_pixels_at_96);
  void SetFont(HFONT font) override;  // and the opened list's height at the present DPI
  void SetClickHandler(std::function<void()> handler) override;
  void Clear() override;
  void Add(const std::string& text) override;
  int Count() const override;
  std::string Item(int index) const override;
  int SelectedIndex() const override;
  // CB_SETCURSEL, then the click handler at once: a selection by code is a click.
  bool SetSelectedIndex(int index) override;
  bool SetHeight(int twips) override;  // refused: the height follows the font
  // The parent's CBN_SELCHANGE: a selection by the user.
  void RaiseClick();
  // Runs `event` now, or, while the list is handling a mouse press, as soon as it has: a focus
  // handler that lets pending events run would otherwise run the press's release before the
  // list has taken the mouse for it, and the list would keep the mouse captured.
  void RaiseAfterPress(std::function<void()> event);

  // Whether icons show (rows_have_icons), or their rows' height changed: measured again, drawn
  // again.
  void RowIconsChanged() override;
  // Some icons have changed: the closed field and the opened rows are drawn again, the
  // selection and the highlight as they are.
  void RedrawRows();
  bool DrawItem(const DRAWITEMSTRUCT& item) override;
  // An icon's side at the list's present DPI.
  int IconSize() const;
  // The rows the opened list has room for; before it first opens, as many as it may show.
  int RowsShown() const override;

  // Whether the rows have an icon column; none (the rows show their texts only) when unset.
  std::function<bool()> rows_have_icons;
  // Draws the icon of row `index` (the closed field's: the selected row's) into `box`.
  std::function<void(HDC dc, int index, const RECT& box)> draw_icon;

  std::function<void(int key)> on_key_down;  // before the list acts on the key
  std::function<void(int key)> on_key_up;    // after it
  // The window that took the focus at the last WM_KILLFOCUS (null: another thread's), for
  // the CBN_KILLFOCUS that it sends.
  HWND focus_taker() const { return focus_taker_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  bool IconsShown() const { return rows_have_icons && rows_have_icons(); }
  void MeasureRows();
  std::function<void()> click_;
  int list_pixels_at_96_ = 0;
  int pressing_ = 0;
  std::vector<std::function<void()>> after_press_;
  HWND focus_taker_ = nullptr;
};

// A combo box's item (empty for an index it does not hold).
std::string ListItemText(HWND list, int index);

}  // namespace querlo
