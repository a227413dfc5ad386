// HttpGet through libcurl, for querlo-links on Linux. Kept out of querlo_core: the portable
// core links nothing but the standard library.
#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "build_settings.h"
#include "platform/ascii_case.h"
#include "suggest/http_fetch.h"

namespace querlo::suggest {

namespace {

struct Transfer {
  std::size_t max_bytes = kMaxAnswerBytes;
  std::string body;
  bool too_large = false;
  bool out_of_memory = false;
  std::atomic<bool> stopped{false};
  CURL* curl = nullptr;
  bool was_secure = false;         // the request before this one was in HTTPS
  bool downgrade_refused = false;  // a redirect from it to plain HTTP
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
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

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopped ? 1 : 0;
}

// WinHTTP's rule, hop by hop: no redirect from HTTPS down to plain HTTP, where anyone on the way
// could read the terms and change the answer. Asked before each request is sent, so the
// refused one never is; the 3xx that asked for it is then the answer, as WinHTTP gives it.
int BeforeRequest(void* user, char*, char*, int, int) {
  auto& transfer = *static_cast<Transfer*>(user);
  char* address = nullptr;
  curl_easy_getinfo(transfer.curl, CURLINFO_EFFECTIVE_URL, &address);
  const bool secure = address != nullptr && StartsWithIgnoringAsciiCase(address, "https:");
  if (transfer.was_secure && !secure) {
    transfer.downgrade_refused = true;
    return CURL_PREREQFUNC_ABORT;
  }
  transfer.was_secure = secure;
  return CURL_PREREQFUNC_OK;
}

// Only http and https, also after a redirect: a suggestion address must never read a local
// file or speak another protocol. CURL_CA_BUNDLE names the certificates to trust instead of the
// system's, as for the curl tool.
void SetOptions(CURL* curl, const std::string& address, const FetchLimits& limits,
                Transfer& transfer, char* error) {
  static const std::string agent = std::string(kProductName) + "/" + kVersion;
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  transfer.curl = curl;
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, BeforeRequest);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);
  if (const char* certificates = std::getenv("CURL_CA_BUNDLE"); certificates != nullptr)
    curl_easy_setopt(curl, CURLOPT_CAINFO, certificates);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits.max_redirects));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout_ms));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
}

FetchResult Outcome(CURL* curl, CURLcode code, Transfer& transfer, const char* error) {
  FetchResult result;
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  result.http_status = static_cast<int>(status);
  if (transfer.out_of_memory) {
    result.error = "out of memory";
  } else if (transfer.downgrade_refused) {
    result.status = FetchStatus::HttpError;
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
