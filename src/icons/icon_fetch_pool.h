// The engines' icons are fetched on worker threads of their own, at most kIconWorkers at a
// time, so that the list never waits for one. Each host is asked once while the pool lives:
// a second request for a host queued, running or done is dropped (a failure is remembered by
// the store, and the next opening of a category asks the store first).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "icons/icon_fetch.h"
#include "icons/icon_origin.h"

namespace querlo::icons {

constexpr int kIconWorkers = 4;

class IconFetchPool {
 public:
  // The blocking fetch, run on a worker (FetchIcon through HttpGet, or a fake in tests). It
  // should give up when `cancel` is cancelled.
  using Fetch = std::function<IconFetched(const IconOrigin& origin, suggest::FetchCancel& cancel)>;
  // Runs on a worker when a fetch has ended, with the pool's lock held: it must only wake the
  // user-interface thread (PostMessage), never call back in here.
  using Ready = std::function<void()>;

  IconFetchPool(Fetch fetch, Ready ready, int workers = kIconWorkers);
  ~IconFetchPool();  // Shutdown(kIconShutdownWait)
  IconFetchPool(const IconFetchPool&) = delete;
  IconFetchPool& operator=(const IconFetchPool&) = delete;

  void Request(const IconOrigin& origin);
  // The fetches that ended since the last call: each origin's file stem and its outcome.
  std::vector<std::pair<std::string, IconFetched>> TakeDone();
  // Drops the queue, cancels what runs and waits at most `wait` for the workers; those still
  // running are left to end alone, and nothing of them reaches Ready any more.
  bool Shutdown(std::chrono::milliseconds wait);

  static constexpr std::chrono::milliseconds kIconShutdownWait{300};

 private:
  struct Shared;
  static void Work(std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared_;  // also held by each worker, which may outlive this object
  std::vector<std::thread> workers_;
};

}  // namespace querlo::icons
