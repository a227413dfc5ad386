// The toolkit's push button.
#pragma once

#include <string>

#include "platform/widget_win.h"

namespace querlo {

class Win32Button : public Win32Widget<ButtonControl> {
 public:
  bool Create(HWND parent, int id, const std::string& caption, const TwipsPlace& place, HFONT font);
  // The default button's look, and the answer to the parent's DM_GETDEFID, so that Enter in a
  // text box presses it.
  void SetDefault(bool is_default) override;
  bool IsDefaultButton() const override { return default_; }

 private:
  bool default_ = false;
};

}  // namespace querlo
