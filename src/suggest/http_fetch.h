// One GET of a suggestion address, as the command line and the bar's worker thread make it.
// HttpGet is the platform's own: libcurl on Linux (http_fetch_curl.cpp), WinHTTP on Windows
// (http_fetch_win.cpp). Everything else here is portable.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace querlo::suggest {

// A source that has not answered within this time is given up.
constexpr int kFetchTimeoutMs = 2000;
// A longer answer is dropped whole: no suggestion list is that long, and the 32-bit program
// keeps no unbounded buffer for a stranger's server.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

enum class FetchStatus {
  Answered,   // a 2xx answer within the limits; `body` holds it
  HttpError,  // the server answered with another status; `http_status` says which
  TooLarge,   // more than the limit's bytes (kMaxAnswerBytes for a suggestion)
  TimedOut,   // no whole answer within the limit's time (kFetchTimeoutMs)
  Failed,     // no answer: no connection, a bad address, a refused certificate, ...
  Cancelled,  // stopped by FetchCancel::Cancel
};

struct FetchResult {
  FetchStatus status = FetchStatus::Failed;
  int http_status = 0;
  std::string body;   // only for Answered
  std::string error;  // what went wrong, for a person, when not Answered
};

// Lets another thread stop a fetch in progress. The fetch arms it with a way to stop its
// transfer while that transfer can be stopped; Cancel runs that way at most once.
class FetchCancel {
 public:
  // False when Cancel came first: the fetch must not start its transfer.
  bool Arm(std::function<void()> stop);
  // After this returns the stop function is not running and never will. True when it ran.
  bool Disarm();
  // Any thread, any number of times.
  void Cancel();
  bool Cancelled() const;

 private:
  mutable std::mutex mutex_;
  std::function<void()> stop_;
  bool cancelled_ = false;
  bool stopped_ = false;
};

// What one GET may take. The defaults are a suggestion's; an engine's icon allows more.
struct FetchLimits {
  int timeout_ms = kFetchTimeoutMs;
  std::size_t max_bytes = kMaxAnswerBytes;  // TooLarge beyond
  int max_redirects = 5;                    // to any host
};

// The GET, within `limits`, certificate checks on, no cookies kept and the system's proxy
// settings. A redirect from https goes to https only. Never throws. `cancel` may be null;
// `final_address`, where given, receives the address an answer came from after redirects.
FetchResult HttpGet(const std::string& address, FetchCancel* cancel = nullptr,
                    const FetchLimits& limits = {}, std::string* final_address = nullptr);

}  // namespace querlo::suggest
