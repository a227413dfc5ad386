#include "platform/dialog_worker_win.h"

#include <system_error>
#include <utility>

namespace querlo {

bool DialogWorker::Start(HWND dialog, UINT message, WPARAM tag, std::function<void()> work) {
  if (thread_.joinable()) return false;
  try {
    thread_ = std::thread([dialog, message, tag, work = std::move(work)] {
      // A throw would end the process from this thread: the work says its failures in what it
      // writes, and anything else ends it as a failure without an answer.
      try {
        work();
      } catch (...) {
      }
      PostMessageA(dialog, message, tag, 0);
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void DialogWorker::Finish() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace querlo
