// The terms box's drop-down on Windows: a popup list that never takes the focus (clicks on it
// leave the keyboard in the terms box), with no taskbar button, placed under the box, or over
// it when the bar sits in the lower half of its monitor.
//
// It has no owner: under Wine a window that owns a popup cannot become topmost itself
// (SetWindowPos makes the owned popup topmost instead), which would end Keep On Top. So it is
// put above the bar, and topmost with it, each time it shows, and its owner destroys it.
#pragma once

#include <windows.h>
#undef MessageBox

#include <functional>
#include <string>
#include <vector>

#include "bar/terms_drop_down.h"

namespace querlo {

constexpr const char* kDropDownWindowClass = "QuerloDropDown";

class DropDownWindow : public DropDownView {
 public:
  DropDownWindow() = default;
  ~DropDownWindow() override;
  DropDownWindow(const DropDownWindow&) = delete;
  DropDownWindow& operator=(const DropDownWindow&) = delete;

  // The window, hidden, drawn with `font`, placed at `anchor` (a control of `bar`) when shown.
  bool Create(HWND bar, HWND anchor, HFONT font);
  void Destroy();
  void Show(const std::vector<std::string>& first, const std::vector<std::string>& second) override;
  void Highlight(int index) override;
  void Hide() override;
  // Places it afresh at its anchor, when it shows: the bar has moved.
  void FollowAnchor();
  // The bar's new font and DPI (it moved to a monitor of another DPI); the rows and the gaps
  // between them follow.
  void SetFont(HFONT font, int dpi);
  HWND hwnd() const { return window_; }

  std::function<void(int index)> on_click;  // a left click on an entry, counted as Show's

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void Place();
  void Paint();
  int RowTop(int index) const;
  int RowAt(int y) const;
  int Rows() const { return static_cast<int>(rows_.size()); }
  int Scaled(int pixels_at_96) const;
  void MeasureRows();

  HWND window_ = nullptr;
  HWND bar_ = nullptr;
  HWND anchor_ = nullptr;
  HFONT font_ = nullptr;
  int dpi_ = 96;
  std::vector<std::string> rows_;  // both groups
  int first_count_ = 0;            // rows_ of the first group; the separator follows them
  int highlight_ = -1;
  int pressed_ = -1;  // the row a left press went down on
  int row_height_ = 0;
};

}  // namespace querlo
