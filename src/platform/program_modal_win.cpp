#include "platform/program_modal_win.h"

#include "platform/ui_win.h"

namespace querlo {

void ProgramModal::DisableOthers(HWND dialog) {
  dialog_ = dialog;
  EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(this));
}

// Recorded before it is disabled: a window that could not be recorded is never enabled again.
BOOL CALLBACK ProgramModal::DisableOne(HWND window, LPARAM data) {
  auto* self = reinterpret_cast<ProgramModal*>(data);
  return Guarded<BOOL>(FALSE, [&] {
    const bool counts = IsWindowVisible(window) || window == GetActiveWindow();
    if (window != self->dialog_ && counts && IsWindowEnabled(window)) {
      self->disabled_.push_back(window);
      EnableWindow(window, FALSE);
    }
    return TRUE;
  });
}

void ProgramModal::EnableOthers() {
  for (HWND window : disabled_)
    if (IsWindow(window)) EnableWindow(window, TRUE);
  disabled_.clear();
}

}  // namespace querlo
