// The query bar's terms box on Windows: the edit control, with the keys its drop-down takes
// seen before the control acts on them.
#pragma once

#include <functional>

#include "platform/controls_win.h"

namespace querlo {

class TermsBox : public Win32Text {
 public:
  // Up and Down without Ctrl, Alt or Shift, before the box acts on them: true when taken,
  // and the box then never sees the key. Enter and Esc never get here: the dialog manager
  // turns them into GO and IDCANCEL before the box is asked.
  std::function<bool(int key)> on_key_down;
  // The window that took the focus at the last WM_KILLFOCUS (null: another thread's), for
  // the EN_KILLFOCUS that it sends.
  HWND focus_taker() const { return focus_taker_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  HWND focus_taker_ = nullptr;
};

}  // namespace querlo
