#include "icons/icon_fetch_pool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <set>

namespace querlo::icons {

struct IconFetchPool::Shared {
  Fetch fetch;
  Ready ready;
  std::mutex mutex;
  std::condition_variable wake;   // a fetch queued, or stop
  std::condition_variable ended;  // a worker has left its loop
  bool stop = false;
  int workers_left = 0;
  std::deque<IconOrigin> queue;
  std::set<std::string> asked;  // every stem queued, running or done
  std::vector<std::shared_ptr<suggest::FetchCancel>> running;
  std::vector<std::pair<std::string, IconFetched>> done;
};

namespace {

IconFetched FetchCatching(const IconFetchPool::Fetch& fetch, const IconOrigin& origin,
                          suggest::FetchCancel& cancel) noexcept {
  try {
    return fetch(origin, cancel);
  } catch (...) {
    return IconFetched{false, "the fetch failed"};
  }
}

}  // namespace

IconFetchPool::IconFetchPool(Fetch fetch, Ready ready, int workers)
    : shared_(std::make_shared<Shared>()) {
  shared_->fetch = std::move(fetch);
  shared_->ready = std::move(ready);
  for (int i = 0; i < workers; ++i) {
    try {
      workers_.emplace_back(Work, shared_);
      std::lock_guard<std::mutex> lock(shared_->mutex);
      ++shared_->workers_left;
    } catch (const std::exception&) {
      break;  // fewer workers, or none: the icons stay globes
    }
  }
}

IconFetchPool::~IconFetchPool() {
  Shutdown(kIconShutdownWait);
}

void IconFetchPool::Work(std::shared_ptr<Shared> shared) {
  std::unique_lock<std::mutex> lock(shared->mutex);
  for (;;) {
    shared->wake.wait(lock, [&] { return shared->stop || !shared->queue.empty(); });
    if (shared->stop) break;
    const IconOrigin origin = std::move(shared->queue.front());
    shared->queue.pop_front();
    const auto cancel = std::make_shared<suggest::FetchCancel>();
    shared->running.push_back(cancel);
    lock.unlock();
    IconFetched fetched = FetchCatching(shared->fetch, origin, *cancel);
    lock.lock();
    shared->running.erase(std::find(shared->running.begin(), shared->running.end(), cancel));
    if (shared->stop || cancel->Cancelled()) break;
    try {
      shared->done.emplace_back(IconFileStem(origin), std::move(fetched));
      if (shared->ready) shared->ready();
    } catch (...) {
      // No room for the outcome: the icon stays a globe until the next opening.
    }
  }
  --shared->workers_left;
  shared->ended.notify_all();
}

void IconFetchPool::Request(const IconOrigin& origin) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  if (shared_->stop || !shared_->asked.insert(IconFileStem(origin)).second) return;
  shared_->queue.push_back(origin);
  shared_->wake.notify_one();
}

std::vector<std::pair<std::string, IconFetched>> IconFetchPool::TakeDone() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return std::exchange(shared_->done, {});
}

bool IconFetchPool::Shutdown(std::chrono::milliseconds wait) {
  bool ended = false;
  {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    shared_->queue.clear();
    for (const auto& cancel : shared_->running) cancel->Cancel();
    shared_->wake.notify_all();
    ended = shared_->ended.wait_for(lock, wait, [&] { return shared_->workers_left == 0; });
  }
  for (std::thread& worker : workers_) {
    if (!worker.joinable()) continue;
    if (ended)
      worker.join();
    else
      worker.detach();  // it holds `shared_` itself, and stops before Ready
  }
  return ended;
}

}  // namespace querlo::icons
