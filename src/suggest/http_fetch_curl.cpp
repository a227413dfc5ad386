// HttpGet through libcurl, for querlo-links on Linux. Kept out of querlo_core: the portable
// core links nothing but the standard library.
#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <new>

#include "build_settings.h"
#include "suggest/http_fetch.h"

namespace querlo::suggest {

namespace {

// State that one GET shares with its libcurl callbacks: Receive fills body, Progress polls
// stopped, and Outcome turns the flags into a FetchStatus. It lives on Get's stack, so nothing may
// hold a pointer to it after Get returns. Only stopped is written by another thread, the one that
// calls Cancel, hence the atomic.
struct Transfer {
  std::size_t max_bytes = kMaxAnswerBytes;
  std::string body;
  bool too_large = false;
  bool out_of_memory = false;
  std::atomic<bool> stopped{false};
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Checked before the append, so body never exceeds the limit. With the default 65536, a body of
  // 65000 bytes takes a chunk of 536 but refuses one of 537.
  if (transfer.body.size() + bytes > transfer.max_bytes) {
    transfer.too_large = true;
    return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
  }
  // A throw must not cross libcurl's C frames.
  try {
    transfer.body.append(data, bytes);
  } catch (const std::bad_alloc&) {
    transfer.out_of_memory = true;
    return 0;
  }
  return bytes;
}

// A nonzero return makes libcurl abort the transfer. Cancel therefore takes effect at the next
// progress call, not at once; on an idle connection that can take about a second.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopped ? 1 : 0;
}

// Only http and https, also after a redirect: a suggestion address must never read a local
// file or speak another protocol.
void SetOptions(CURL* curl, const std::string& address, const FetchLimits& limits,
                Transfer& transfer, char* error) {
  static const std::string agent = std::string(kProductName) + "/" + kVersion;
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // As WinHTTP's default redirect policy: what began as https stays https.
  const bool secure = address.compare(0, 8, "https://") == 0;
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits.max_redirects));
  // One limit for the whole transfer, redirects included; libcurl takes 0 as no limit.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout_ms));
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process when a
  // worker thread fetches.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
  // Ends early an answer whose announced length is too big; Receive catches one that announces
  // none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Without this libcurl never calls Progress, and a cancel would go unnoticed.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
}

// The order of the tests matters. A refusal by Receive arrives as CURLE_WRITE_ERROR, so the
// transfer's own flags are read before the code, or TooLarge would come out as Failed. A cancel
// that lands just as the transfer completes still gives Cancelled, and the body is dropped.
FetchResult Outcome(CURL* curl, CURLcode code, Transfer& transfer, const char* error) {
  FetchResult result;
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  result.http_status = static_cast<int>(status);
  if (transfer.out_of_memory) {
    result.error = "out of memory";
  } else if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    result.status = FetchStatus::TooLarge;
  } else if (transfer.stopped || code == CURLE_ABORTED_BY_CALLBACK) {
    result.status = FetchStatus::Cancelled;
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    result.status = FetchStatus::TimedOut;
  } else if (code != CURLE_OK) {
    result.error = *error != '\0' ? error : curl_easy_strerror(code);
  } else if (status < 200 || status > 299) {
    result.status = FetchStatus::HttpError;
  } else {
    result.status = FetchStatus::Answered;
    result.body = std::move(transfer.body);
  }
  return result;
}

FetchResult Get(const std::string& address, FetchCancel* cancel, const FetchLimits& limits,
                std::string* final_address) {
  // Runs once, even when several threads fetch first together; a failed start is remembered and
  // fails every later GET.
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  FetchResult result;
  const std::unique_ptr<CURL, void (*)(CURL*)> curl(global == CURLE_OK ? curl_easy_init() : nullptr,
                                                    curl_easy_cleanup);
  if (curl == nullptr) {
    result.error = "the HTTP library could not be started";
    return result;
  }
  Transfer transfer;
  transfer.max_bytes = limits.max_bytes;
  char error[CURL_ERROR_SIZE] = {};
  SetOptions(curl.get(), address, limits, transfer, error);
  if (cancel != nullptr && !cancel->Arm([&transfer] { transfer.stopped = true; })) {
    result.status = FetchStatus::Cancelled;
    return result;
  }
  const CURLcode code = curl_easy_perform(curl.get());
  // Must come before transfer goes out of scope: the armed function refers to it, and Disarm waits
  // for one that is running.
  if (cancel != nullptr) cancel->Disarm();
  char* effective = nullptr;
  if (final_address != nullptr &&
      curl_easy_getinfo(curl.get(), CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
    *final_address = effective;
  return Outcome(curl.get(), code, transfer, error);
}

}  // namespace

// Out of memory anywhere on the way is a GET that failed.
FetchResult HttpGet(const std::string& address, FetchCancel* cancel, const FetchLimits& limits,
                    std::string* final_address) {
  try {
    return Get(address, cancel, limits, final_address);
  } catch (...) {
    return FetchResult{};
  }
}

}  // namespace querlo::suggest
