#include "suggest/http_fetch.h"

namespace querlo::suggest {

bool FetchCancel::Arm(std::function<void()> stop) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (cancelled_) return false;
  stop_ = std::move(stop);
  return true;
}

bool FetchCancel::Disarm() {
  // Cancel runs the stop function under the same lock, so once the lock is ours it is done.
  std::lock_guard<std::mutex> lock(mutex_);
  stop_ = nullptr;
  return stopped_;
}

void FetchCancel::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_ = true;
  if (stop_ && !stopped_) {
    stopped_ = true;
    stop_();
  }
}

bool FetchCancel::Cancelled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cancelled_;
}

}  // namespace querlo::suggest
