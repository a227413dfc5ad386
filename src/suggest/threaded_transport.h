// A SuggestTransport that makes its GETs on one worker thread of its own, one at a time, so
// that the thread that starts them never waits on the network.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "suggest/suggest_controller.h"

namespace querlo::suggest {

// How long Shutdown waits for a request in flight before leaving the worker to end alone.
constexpr std::chrono::milliseconds kShutdownWait{300};

class ThreadedTransport : public SuggestTransport {
 public:
  // The blocking GET, run on the worker thread (HttpGet, or a fake in tests).
  using Fetch = std::function<FetchResult(const std::string& address, FetchCancel& cancel)>;
  // Runs on the worker thread when the result for `id` can be taken, with the transport's lock
  // held: it must only wake the user-interface thread (PostMessage), never call back in here.
  using Ready = std::function<void(RequestId id)>;

  ThreadedTransport(Fetch fetch, Ready ready);
  ~ThreadedTransport() override;  // Shutdown(kShutdownWait)
  ThreadedTransport(const ThreadedTransport&) = delete;
  ThreadedTransport& operator=(const ThreadedTransport&) = delete;

  // A request not yet begun is replaced by a newer one; a result not yet taken is dropped.
  void Start(RequestId id, const std::string& address) override;
  // Drops the request, stops its GET if it is running, and drops its result.
  void Cancel(RequestId id) override;
  // The result Ready announced, with its request's id; nothing when it was cancelled, replaced
  // by a newer Start or taken since.
  std::optional<std::pair<RequestId, FetchResult>> Take();

  // Cancels everything and waits at most `wait` for the worker to end. True when it ended;
  // otherwise it is left to end by itself, and nothing of it reaches Ready any more.
  bool Shutdown(std::chrono::milliseconds wait);

 private:
  struct Shared;
  static void Work(std::shared_ptr<Shared> shared);
  static void Serve(Shared& shared, std::unique_lock<std::mutex>& lock);

  std::shared_ptr<Shared> shared_;  // also held by the worker, which may outlive this object
  std::thread worker_;
};

}  // namespace querlo::suggest
