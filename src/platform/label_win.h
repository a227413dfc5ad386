// The toolkit's label.
#pragma once

#include <functional>
#include <string>

#include "platform/widget_win.h"

namespace querlo {

// A label: centred text, a thin sunken border, its own colours. Its mouse presses are
// reported with button codes (1 left, 2 right, 4 middle); a second left press within the
// double-click time and distance is a double-click, even when the first press started a drag
// whose move loop swallowed the system's own double-click.
class Win32Label : public Win32Widget<LabelControl> {
 public:
  bool Create(HWND parent, int id, const std::string& caption, const TwipsPlace& place, HFONT font);
  std::string Text() const override;
  void SetText(const std::string& text) override;
  Colour BackColour() const override { return back_; }
  Colour ForeColour() const override { return fore_; }
  bool SetBackColour(Colour colour) override;
  bool SetForeColour(Colour colour) override;
  void SetBold(bool bold) override;
  void Refresh() override;
  HBRUSH CtlColour(HDC dc) override;
  void SetFont(HFONT font) override;  // bold or not, as it was
  ~Win32Label() override;

  std::function<void(int button)> on_mouse_down;
  std::function<void()> on_double_click;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  bool IsSecondPress(UINT message);

  HFONT font_ = nullptr;
  Win32Font bold_font_;
  bool bold_ = false;
  Colour back_ = 0x8000000Fu;  // button face
  Colour fore_ = 0x80000012u;  // button text
  HBRUSH brush_ = nullptr;
  COLORREF brush_colour_ = 0;
  bool pressed_ = false;  // a first press is waiting for its second
  DWORD press_time_ = 0;
  POINT press_point_ = {0, 0};
};

}  // namespace querlo
