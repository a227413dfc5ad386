#include "suggest/threaded_transport.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace querlo::suggest {

struct ThreadedTransport::Shared {
  Fetch fetch;
  Ready ready;
  std::mutex mutex;
  std::condition_variable wake;   // a request to begin, or stop
  std::condition_variable ended;  // the worker has left its loop
  bool stop = false;
  bool worker_ended = false;
  std::optional<std::pair<RequestId, std::string>> pending;
  RequestId running = 0;
  std::shared_ptr<FetchCancel> running_cancel;
  std::optional<std::pair<RequestId, FetchResult>> result;
};

namespace {

// Out of memory, or any other throw from the GET, is a failed GET: no suggestions.
FetchResult FetchCatching(const ThreadedTransport::Fetch& fetch, const std::string& address,
                          FetchCancel& cancel) noexcept {
  try {
    return fetch(address, cancel);
  } catch (...) {
    return FetchResult{};
  }
}

}  // namespace

ThreadedTransport::ThreadedTransport(Fetch fetch, Ready ready)
    : shared_(std::make_shared<Shared>()) {
  shared_->fetch = std::move(fetch);
  shared_->ready = std::move(ready);
  try {
    worker_ = std::thread(Work, shared_);
  } catch (const std::exception&) {
    // No thread to be had: requests are never answered, and the controller's deadline
    // clears them as it clears any source that does not answer.
    shared_->worker_ended = true;
  }
}

ThreadedTransport::~ThreadedTransport() {
  Shutdown(kShutdownWait);
}

// Nothing may leave the thread by a throw, which would end the program: whatever is thrown
// while a request is served costs that request its answer, and the thread serves the next.
void ThreadedTransport::Work(std::shared_ptr<Shared> shared) {
  std::unique_lock<std::mutex> lock(shared->mutex);
  while (!shared->stop) {
    try {
      Serve(*shared, lock);
    } catch (...) {
      if (!lock.owns_lock()) lock.lock();
      shared->running = 0;
      shared->running_cancel.reset();
    }
  }
  shared->worker_ended = true;
  shared->ended.notify_all();
}

// Waits for a request and makes it; called and left with the lock held.
void ThreadedTransport::Serve(Shared& shared, std::unique_lock<std::mutex>& lock) {
  shared.wake.wait(lock, [&] { return shared.stop || shared.pending; });
  if (shared.stop) return;
  const auto [id, address] = std::move(*shared.pending);
  shared.pending.reset();
  const auto cancel = std::make_shared<FetchCancel>();
  shared.running = id;
  shared.running_cancel = cancel;
  lock.unlock();
  FetchResult fetched = FetchCatching(shared.fetch, address, *cancel);
  lock.lock();
  shared.running = 0;
  shared.running_cancel.reset();
  // Shutdown cancels the running GET too, so this also covers a stop.
  if (cancel->Cancelled()) return;
  shared.result.emplace(id, std::move(fetched));
  if (shared.ready) shared.ready(id);
}

void ThreadedTransport::Start(RequestId id, const std::string& address) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->pending.emplace(id, address);
  shared_->result.reset();
  shared_->wake.notify_one();
}

void ThreadedTransport::Cancel(RequestId id) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  if (shared_->pending && shared_->pending->first == id) shared_->pending.reset();
  if (shared_->running == id && shared_->running_cancel) shared_->running_cancel->Cancel();
  if (shared_->result && shared_->result->first == id) shared_->result.reset();
}

std::optional<std::pair<RequestId, FetchResult>> ThreadedTransport::Take() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  auto taken = std::move(shared_->result);
  shared_->result.reset();
  return taken;
}

bool ThreadedTransport::Shutdown(std::chrono::milliseconds wait) {
  bool ended = false;
  {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    shared_->pending.reset();
    shared_->result.reset();
    if (shared_->running_cancel) shared_->running_cancel->Cancel();
    shared_->wake.notify_one();
    ended = shared_->ended.wait_for(lock, wait, [&] { return shared_->worker_ended; });
  }
  if (worker_.joinable()) {
    if (ended)
      worker_.join();
    else
      worker_.detach();  // it holds `shared_` itself, and stops before Ready
  }
  return ended;
}

}  // namespace querlo::suggest
