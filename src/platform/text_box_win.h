// The toolkit's text box.
#pragma once

#include <string>

#include "platform/widget_win.h"

namespace querlo {

class Win32Text : public Win32Widget<TextControl> {
 public:
  bool Create(HWND parent, int id, const TwipsPlace& place, HFONT font);
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void Select(int start, int length) override;
  bool SetFocus() override;  // false when the focus did not move here
};

}  // namespace querlo
