// The window procedure of a dialog class: WM_INITDIALOG keeps the object that DialogBoxParamW
// was handed and calls its Init; every later message goes to its Route. Both run inside the one
// guard, so a throw never crosses the dialog manager.
#pragma once

#include <windows.h>

#include "platform/ui_win.h"

namespace querlo {

template <typename Dialog>
INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(window, DWLP_USER, lparam);
    return Guarded<INT_PTR>(FALSE, [&] {
      reinterpret_cast<Dialog*>(lparam)->Init(window);
      return FALSE;  // Init has placed the focus
    });
  }
  auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
  return self != nullptr
             ? Guarded<INT_PTR>(FALSE, [&] { return self->Route(message, wparam, lparam); })
             : FALSE;
}

// The window's icon, small and large, as the tray's.
inline void SetDialogIcon(HWND dialog, HICON icon) {
  SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

}  // namespace querlo
