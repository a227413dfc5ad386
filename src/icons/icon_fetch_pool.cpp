/*
 * Runs fetches and decodes on worker threads and keeps their outcomes until the owner collects
 * them. Requests are queued under one mutex; Work takes a job, runs it with the mutex released,
 * stores the outcome and calls Ready, after which TakeDone or TakeDecoded empties the results.
 * Each worker holds the Shared state by shared_ptr, so one that outlasts Shutdown still has valid
 * memory.
 */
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
  Decode decode;
  std::mutex mutex;
  std::condition_variable wake;   // a fetch queued, or stop
  std::condition_variable ended;  // a worker has left its loop
  bool stop = false;
  int workers_left = 0;
  std::deque<IconOrigin> queue;
  std::deque<DecodeJob> decodes;
  std::set<std::string> asked;  // every stem queued, running or done
  // The cancel is shared so that another thread can cancel a fetch while its worker is still using
  // it.
  std::vector<std::pair<std::shared_ptr<suggest::FetchCancel>, std::string>> running;  // stems
  std::vector<std::pair<std::string, IconFetched>> done;
  std::vector<std::pair<DecodeJob, std::optional<IconImage>>> decoded;
};

namespace {

// An exception leaving a thread's function would end the program, so it becomes an unsaved outcome
// here.
IconFetched FetchCatching(const IconFetchPool::Fetch& fetch, const IconOrigin& origin,
                          suggest::FetchCancel& cancel) noexcept {
  try {
    return fetch(origin, cancel);
  } catch (...) {
    return IconFetched{false, "the fetch failed"};
  }
}

std::optional<IconImage> DecodeCatching(const IconFetchPool::Decode& decode,
                                        const DecodeJob& job) noexcept {
  try {
    return decode ? decode(job) : std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

IconFetchPool::IconFetchPool(Fetch fetch, Ready ready, int workers, Decode decode)
    : shared_(std::make_shared<Shared>()) {
  shared_->fetch = std::move(fetch);
  shared_->ready = std::move(ready);
  shared_->decode = std::move(decode);
  // One worker more for the decodes, so that a row's icon never waits behind a slow host.
  const bool decodes = static_cast<bool>(shared_->decode);
  // With 2 workers and a decode function, i runs from 0 to 2: 0 and 1 fetch, 2 decodes.
  for (int i = 0; i < workers + (decodes ? 1 : 0); ++i) {
    try {
      workers_.emplace_back(Work, shared_, decodes && i == workers);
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

void IconFetchPool::Work(std::shared_ptr<Shared> shared, bool decoder) {
  std::unique_lock<std::mutex> lock(shared->mutex);
  for (;;) {
    // Both kinds of worker wait on `wake`, but each looks only at its own queue.
    shared->wake.wait(lock, [&] {
      return shared->stop || (decoder ? !shared->decodes.empty() : !shared->queue.empty());
    });
    if (shared->stop) break;
    if (decoder) {
      const DecodeJob job = std::move(shared->decodes.front());
      shared->decodes.pop_front();
      lock.unlock();
      std::optional<IconImage> image = DecodeCatching(shared->decode, job);
      lock.lock();
      // Stop may have been set while the lock was released; Ready must not run after that, as its
      // owner may be gone.
      if (shared->stop) break;
      try {
        shared->decoded.emplace_back(job, std::move(image));
        // Ready runs with the mutex held, so it must not call back into the pool, which would lock
        // it again.
        if (shared->ready) shared->ready();
      } catch (...) {
        // No room for it: the row keeps its globe.
      }
      continue;
    }
    const IconOrigin origin = std::move(shared->queue.front());
    shared->queue.pop_front();
    const auto cancel = std::make_shared<suggest::FetchCancel>();
    // Entered under the same lock as the pop, so DropFetches finds the stem either queued or
    // running.
    shared->running.emplace_back(cancel, IconFileStem(origin));
    lock.unlock();
    IconFetched fetched = FetchCatching(shared->fetch, origin, *cancel);
    lock.lock();
    // Found by its cancel, not its stem: after a drop the same host may be running twice.
    shared->running.erase(std::find_if(shared->running.begin(), shared->running.end(),
                                       [&](const auto& run) { return run.first == cancel; }));
    if (shared->stop) break;
    if (cancel->Cancelled()) continue;  // dropped: its host may be asked again already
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
  // A finished stem stays in `asked`, so asking again does nothing, whether its fetch succeeded or
  // not.
  if (shared_->stop || !shared_->asked.insert(IconFileStem(origin)).second) return;
  shared_->queue.push_back(origin);
  // Waking just one could pick the decoder, which would sleep again and leave the fetch queued.
  shared_->wake.notify_all();
}

void IconFetchPool::RequestDecode(DecodeJob job) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  if (shared_->stop) return;
  shared_->decodes.push_back(std::move(job));
  shared_->wake.notify_all();  // the decoder among the fetchers
}

void IconFetchPool::DropFetches() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  for (const IconOrigin& origin : shared_->queue) shared_->asked.erase(IconFileStem(origin));
  shared_->queue.clear();
  for (const auto& [cancel, stem] : shared_->running) {
    // The entry stays in `running` until its worker erases it.
    cancel->Cancel();
    shared_->asked.erase(stem);
  }
}

std::vector<std::pair<DecodeJob, std::optional<IconImage>>> IconFetchPool::TakeDecoded() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return std::exchange(shared_->decoded, {});
}

std::vector<std::pair<std::string, IconFetched>> IconFetchPool::TakeDone() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return std::exchange(shared_->done, {});
}

// True when every worker has left its loop in time. A later call skips threads already joined or
// detached.
bool IconFetchPool::Shutdown(std::chrono::milliseconds wait) {
  bool ended = false;
  {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    shared_->queue.clear();
    shared_->decodes.clear();
    // Only fetches can be cancelled; a decode under way has to run to its end.
    for (const auto& run : shared_->running) run.first->Cancel();
    shared_->wake.notify_all();
    ended = shared_->ended.wait_for(lock, wait, [&] { return shared_->workers_left == 0; });
  }
  for (std::thread& worker : workers_) {
    if (!worker.joinable()) continue;
    // Joining a worker that has not left its loop could block well past `wait`.
    if (ended)
      worker.join();
    else
      worker.detach();  // it holds `shared_` itself, and stops before Ready
  }
  return ended;
}

}  // namespace querlo::icons
