// The engines' icons are fetched and decoded on worker threads of their own, at most
// kIconWorkers at a time, so that the list never waits for one: a decode is a stranger's bytes
// through a decoder, never run on the thread that draws, on a worker of their own (a row on the
// screen waits for no slow host). Each host is asked once while the pool lives: a second request
// for a host queued, running or done is dropped (a failure is remembered by the store, and the next
// opening of a category asks the store first); fetches dropped before they ended may be asked
// again.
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
#include "icons/icon_scale.h"
#include "icons/icon_source.h"

namespace querlo::icons {

constexpr int kIconWorkers = 4;

// A host's icon to decode at a size, from where PlanIcon found it.
struct DecodeJob {
  std::string stem;
  IconFrom from = IconFrom::kNone;
  int size = 0;
};

class IconFetchPool {
 public:
  // The blocking fetch, run on a worker (FetchIcon through HttpGet, or a fake in tests). It
  // should give up when `cancel` is cancelled.
  using Fetch = std::function<IconFetched(const IconOrigin& origin, suggest::FetchCancel& cancel)>;
  // Runs on a worker when a fetch has ended, with the pool's lock held: it must only wake the
  // user-interface thread (PostMessage), never call back in here.
  using Ready = std::function<void()>;
  // The blocking decode, run on a worker; nothing: no icon.
  using Decode = std::function<std::optional<IconImage>(const DecodeJob& job)>;

  IconFetchPool(Fetch fetch, Ready ready, int workers = kIconWorkers, Decode decode = nullptr);
  ~IconFetchPool();  // Shutdown(kIconShutdownWait)
  IconFetchPool(const IconFetchPool&) = delete;
  IconFetchPool& operator=(const IconFetchPool&) = delete;

  void Request(const IconOrigin& origin);
  void RequestDecode(DecodeJob job);
  // The fetches that ended since the last call: each origin's file stem and its outcome.
  std::vector<std::pair<std::string, IconFetched>> TakeDone();
  // The decodes that ended since the last call.
  std::vector<std::pair<DecodeJob, std::optional<IconImage>>> TakeDecoded();
  // Drops the fetches queued and cancels those running, as when icons are switched off; no
  // host is asked after it until requested again. The decodes go on.
  void DropFetches();
  // Drops the queue, cancels what runs and waits at most `wait` for the workers; those still
  // running are left to end alone, and nothing of them reaches Ready any more.
  bool Shutdown(std::chrono::milliseconds wait);

  static constexpr std::chrono::milliseconds kIconShutdownWait{300};

 private:
  struct Shared;
  static void Work(std::shared_ptr<Shared> shared, bool decoder);

  std::shared_ptr<Shared> shared_;  // also held by each worker, which may outlive this object
  std::vector<std::thread> workers_;
};

}  // namespace querlo::icons
