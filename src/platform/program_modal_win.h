// A dialog modal for the whole program, not just for its owner: every other window of the
// thread takes no input while it is open, the query bar included. The bar is disabled even
// when hidden if it is still the active window: its terms box, losing the focus to the dialog,
// puts the bar back on top, and that would activate it again, leaving the dialog behind it,
// deaf to keys.
#pragma once

#include <windows.h>

#include <vector>

namespace querlo {

class ProgramModal {
 public:
  ProgramModal() = default;
  ~ProgramModal() { EnableOthers(); }
  ProgramModal(const ProgramModal&) = delete;
  ProgramModal& operator=(const ProgramModal&) = delete;

  // From WM_INITDIALOG.
  void DisableOthers(HWND dialog);
  // Before EndDialog, so that the activation can return to one of them rather than to another
  // program; again at any time after.
  void EnableOthers();

 private:
  static BOOL CALLBACK DisableOne(HWND window, LPARAM data);

  HWND dialog_ = nullptr;
  std::vector<HWND> disabled_;
};

}  // namespace querlo
