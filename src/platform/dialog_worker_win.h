// Slow work for a dialog off the dialog's thread: one piece at a time, on a thread of its own,
// which posts `message` to the dialog when it has ended, with `tag` as its wParam: a piece given
// up (joined before its message came) is told from the next one by its tag. The dialog then calls
// Finish, which joins the thread: whatever the work wrote is the dialog's again from there. A
// worker still running when the dialog goes is waited for, so the work never outlives what it
// writes to; the dialog stops the work first (its cancel) so that the wait is short.
#pragma once

#include <windows.h>

#include <functional>
#include <thread>

namespace querlo {

class DialogWorker {
 public:
  DialogWorker() = default;
  ~DialogWorker() { Finish(); }
  DialogWorker(const DialogWorker&) = delete;
  DialogWorker& operator=(const DialogWorker&) = delete;

  // False, starting nothing, while a piece runs or no thread could be had.
  bool Start(HWND dialog, UINT message, WPARAM tag, std::function<void()> work);
  bool Running() const { return thread_.joinable(); }
  // Waits for the piece to end; nothing when none runs.
  void Finish();

 private:
  std::thread thread_;
};

}  // namespace querlo
