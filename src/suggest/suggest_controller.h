// When suggestions are asked for, and which answers are shown. Everything runs on the bar's
// user-interface thread; the network is reached only through SuggestTransport, whose answers
// come back on that same thread, so nothing here ever waits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "suggest/http_fetch.h"

namespace querlo::suggest {

using RequestId = std::uint64_t;

// Quiet time after the last change of the terms before a request starts.
constexpr int kDebounceMs = 150;

// One timer of the bar's window. Start replaces a running one; each expiry calls
// SuggestController::OnTimer until it is stopped or started anew.
class SuggestTimer {
 public:
  virtual ~SuggestTimer() = default;
  virtual void Start(int milliseconds) = 0;
  virtual void Stop() = 0;
};

// Starts GETs in the background. The front end hands each result to
// SuggestController::OnAnswer on the user-interface thread, never from within Start; after
// Cancel a result for that id may still come, and is ignored.
class SuggestTransport {
 public:
  virtual ~SuggestTransport() = default;
  virtual void Start(RequestId id, const std::string& address) = 0;
  virtual void Cancel(RequestId id) = 0;
};

class SuggestController {
 public:
  // `show` receives the suggestions to show (at most kMaxShown) whenever they change; an empty
  // list means none.
  using ShowFunction = std::function<void(const std::vector<std::string>&)>;

  SuggestController(SuggestTimer& timer, SuggestTransport& transport, ShowFunction show);
  SuggestController(const SuggestController&) = delete;
  SuggestController& operator=(const SuggestController&) = delete;

  // Off (the default): nothing is sent, and switching off cancels and clears everything.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  // The user changed the terms. `address` is the suggestion address of the engine searched
  // (|1| for the terms; empty when it has none), `terms` the terms without a keyword word.
  // Blank terms or no address clear the suggestions at once; otherwise a request starts
  // kDebounceMs after the last change, and a request in flight is cancelled now.
  void OnTermsChanged(const std::string& address, const std::string& terms);
  void OnTimer();
  void OnAnswer(RequestId id, const FetchResult& result);
  // The bar hides: the request in flight is cancelled and the suggestions cleared.
  void Clear();

  const std::vector<std::string>& Shown() const { return shown_; }

 private:
  enum class State { Idle, Waiting, InFlight };

  void Stop();
  void Show(std::vector<std::string> suggestions);

  SuggestTimer& timer_;
  SuggestTransport& transport_;
  ShowFunction show_;
  bool enabled_ = false;
  State state_ = State::Idle;
  std::string request_;    // the filled address waited for or in flight
  std::string shown_for_;  // the filled address whose answer is shown
  RequestId in_flight_ = 0;
  RequestId last_id_ = 0;
  std::vector<std::string> shown_;
};

}  // namespace querlo::suggest
