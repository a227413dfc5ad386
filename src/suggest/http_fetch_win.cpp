// HttpGet through WinHTTP, Windows' own HTTP stack: the system's proxy settings and
// certificate checks, no cookies kept. The bar's worker thread and querlo-links use it alike.
//
// The session is asynchronous because there, and only there, closing the request handle is
// the documented way to stop a request under way (WinHttpCloseHandle, Microsoft Learn). Every
// handle is opened, used and closed by the thread that calls HttpGet: a cancel from another
// thread only wakes that thread, which closes the handle itself. So no WinHTTP call can reach
// a handle after its close, nor a handle value that WinHTTP has since given to a newer request
// (it hands freed values out again at once).
#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <optional>
#include <string>

#include "build_settings.h"
#include "platform/wide_text_win.h"
#include "suggest/http_fetch.h"

namespace querlo::suggest {

namespace {

class Handle {
 public:
  explicit Handle(HINTERNET handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) WinHttpCloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

// The automatic proxy (WPAD and the user's settings) where Windows knows it, from 8.1 on;
// older systems refuse it, and take the settings of netsh winhttp instead.
HINTERNET OpenSession(int timeout_ms) {
  const std::wstring agent = WideFromUtf8(std::string(kProductName) + "/" + kVersion);
  HINTERNET session =
      WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                  WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
  if (session == nullptr)
    session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                          WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
  if (session != nullptr)
    WinHttpSetTimeouts(session, timeout_ms, timeout_ms, timeout_ms, timeout_ms);
  return session;
}

struct Target {
  std::wstring host;
  std::wstring path;  // with the query
  INTERNET_PORT port = 0;
  bool secure = false;
};

bool Crack(const std::string& address, Target& target) {
  const std::wstring wide = WideFromUtf8(address);
  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof(parts);
  parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
  if (wide.empty() || !WinHttpCrackUrl(wide.c_str(), 0, 0, &parts)) return false;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
  target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  target.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.path.empty()) target.path = L"/";
  target.port = parts.nPort;
  target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  return !target.host.empty();
}

FetchResult Failure(FetchStatus status, const std::string& error = {}) {
  FetchResult result;
  result.status = status;
  result.error = error;
  return result;
}

// What a WinHTTP error code means.
FetchResult FailureFor(DWORD code) {
  if (code == ERROR_WINHTTP_OPERATION_CANCELLED) return Failure(FetchStatus::Cancelled);
  // Wine passes on the socket's own WSAETIMEDOUT (10060) where Windows says ERROR_WINHTTP_TIMEOUT.
  if (code == ERROR_WINHTTP_TIMEOUT || code == 10060) return Failure(FetchStatus::TimedOut);
  return Failure(FetchStatus::Failed, "the request failed (WinHTTP error " +
                                          std::to_string(static_cast<unsigned long>(code)) + ")");
}

class Event {
 public:
  explicit Event(bool manual_reset) : event_(CreateEventW(nullptr, manual_reset, FALSE, nullptr)) {}
  ~Event() {
    if (event_ != nullptr) CloseHandle(event_);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE get() const { return event_; }

 private:
  HANDLE event_;
};

// What the request's callback shares with the fetching thread. WinHTTP may call back after
// the handle is closed, and may fill `buffer` until a read under way ends; so the callback
// holds a reference of its own until WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING, the handle's
// last callback, and the fetching thread never waits for that.
struct Exchange {
  Event completed{false};  // a step ended; `error` says how
  Event stop{true};        // a cancel
  DWORD error = 0;         // 0: the step succeeded
  DWORD bytes = 0;         // what the last read brought
  char buffer[8192];
};

using ExchangeRef = std::shared_ptr<Exchange>;

// Runs on a thread of WinHTTP's, or on the fetching thread within the call that began the step.
// It allocates nothing and throws nothing.
void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD length) {
  if (context == 0) return;
  auto* const ref = reinterpret_cast<ExchangeRef*>(context);
  Exchange& exchange = **ref;
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      exchange.bytes = length;
      [[fallthrough]];
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      exchange.error = 0;
      SetEvent(exchange.completed.get());
      break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      exchange.error = static_cast<const WINHTTP_ASYNC_RESULT*>(info)->dwError;
      if (exchange.error == 0) exchange.error = ERROR_WINHTTP_INTERNAL_ERROR;
      SetEvent(exchange.completed.get());
      break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      delete ref;
      break;
    default:
      break;
  }
}

// Gives the request the callback and the context that holds the exchange; once the context is
// set, the callback owns that reference. WinHttpSendRequest passes the same context again: the
// option and the send are the two documented ways to give a request one (WINHTTP_STATUS_CALLBACK,
// Microsoft Learn).
std::optional<DWORD_PTR> Bind(HINTERNET request, const ExchangeRef& exchange) {
  auto ref = std::make_unique<ExchangeRef>(exchange);
  const auto context = reinterpret_cast<DWORD_PTR>(ref.get());
  constexpr DWORD kNotices = WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES;
  if (WinHttpSetStatusCallback(request, OnStatus, kNotices, 0) == WINHTTP_INVALID_STATUS_CALLBACK)
    return std::nullopt;
  DWORD_PTR value = context;
  if (!WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &value, sizeof(value)))
    return std::nullopt;  // callbacks carry no context, and the reference is ours to free
  ref.release();
  return context;
}

// Waits for the step just begun. Nothing when it succeeded; otherwise what ended the GET.
std::optional<FetchResult> Await(const Exchange& exchange, DWORD started, DWORD limit) {
  const DWORD spent = GetTickCount() - started;
  HANDLE events[] = {exchange.stop.get(), exchange.completed.get()};  // a cancel comes first
  switch (WaitForMultipleObjects(2, events, FALSE, spent < limit ? limit - spent : 0)) {
    case WAIT_OBJECT_0:
      return Failure(FetchStatus::Cancelled);
    case WAIT_OBJECT_0 + 1:
      if (exchange.error != 0) return FailureFor(exchange.error);
      return std::nullopt;
    default:
      return Failure(FetchStatus::TimedOut);
  }
}

// Reads the body; more than the limit's bytes ends it.
FetchResult ReadBody(HINTERNET request, Exchange& exchange, DWORD started,
                     const FetchLimits& limits) {
  FetchResult result;
  for (;;) {
    // In this mode the count comes with the callback; the pointer must be null.
    if (!WinHttpReadData(request, exchange.buffer, sizeof(exchange.buffer), nullptr))
      return FailureFor(GetLastError());
    if (std::optional<FetchResult> ended = Await(exchange, started, limits.timeout_ms))
      return std::move(*ended);
    if (exchange.bytes == 0) break;
    if (result.body.size() + exchange.bytes > limits.max_bytes)
      return Failure(FetchStatus::TooLarge);
    result.body.append(exchange.buffer, exchange.bytes);
  }
  result.status = FetchStatus::Answered;
  return result;
}

// The address the answer came from, after WinHTTP followed any redirects.
std::string FinalAddress(HINTERNET request) {
  DWORD size = 0;
  WinHttpQueryOption(request, WINHTTP_OPTION_URL, nullptr, &size);
  if (size == 0) return {};
  std::wstring url(size / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryOption(request, WINHTTP_OPTION_URL, &url[0], &size)) return {};
  url.resize(size / sizeof(wchar_t));
  return Utf8FromWide(url);
}

// Sends the request and takes its answer, each step waited for with the GET's one time limit.
FetchResult Run(HINTERNET request, Exchange& exchange, DWORD_PTR context, const FetchLimits& limits,
                std::string* final_address) {
  const DWORD limit = static_cast<DWORD>(limits.timeout_ms);
  const DWORD started = GetTickCount();
  if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                          context))
    return FailureFor(GetLastError());
  if (std::optional<FetchResult> ended = Await(exchange, started, limit)) return std::move(*ended);
  if (!WinHttpReceiveResponse(request, nullptr)) return FailureFor(GetLastError());
  if (std::optional<FetchResult> ended = Await(exchange, started, limit)) return std::move(*ended);
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
    return FailureFor(GetLastError());
  if (status < 200 || status > 299) {
    FetchResult result = Failure(FetchStatus::HttpError);
    result.http_status = static_cast<int>(status);
    return result;
  }
  FetchResult result = ReadBody(request, exchange, started, limits);
  result.http_status = static_cast<int>(status);
  if (final_address != nullptr) *final_address = FinalAddress(request);
  return result;
}

HINTERNET OpenRequest(HINTERNET connection, const Target& target, const FetchLimits& limits) {
  HINTERNET request =
      WinHttpOpenRequest(connection, L"GET", target.path.c_str(), nullptr, WINHTTP_NO_REFERER,
                         WINHTTP_DEFAULT_ACCEPT_TYPES, target.secure ? WINHTTP_FLAG_SECURE : 0);
  if (request == nullptr) return nullptr;
  DWORD no_cookies = WINHTTP_DISABLE_COOKIES;
  WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &no_cookies, sizeof(no_cookies));
  // The wait for the answer's headers has a limit of its own, 90 s unless set; the session's
  // timeouts do not cover it.
  DWORD wait = static_cast<DWORD>(limits.timeout_ms);
  WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &wait, sizeof(wait));
  DWORD redirects = static_cast<DWORD>(limits.max_redirects);
  WinHttpSetOption(request, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects,
                   sizeof(redirects));
  return request;
}

// While it lives, a cancel sets the exchange's stop event.
class ArmedCancel {
 public:
  ArmedCancel(FetchCancel* cancel, const ExchangeRef& exchange) : cancel_(cancel) {
    armed_ = cancel_ == nullptr || cancel_->Arm([exchange] { SetEvent(exchange->stop.get()); });
  }
  ~ArmedCancel() {
    if (cancel_ != nullptr && armed_) cancel_->Disarm();
  }
  ArmedCancel(const ArmedCancel&) = delete;
  ArmedCancel& operator=(const ArmedCancel&) = delete;
  bool Armed() const { return armed_; }  // false: cancelled before it began

 private:
  FetchCancel* cancel_;
  bool armed_ = false;
};

// The handles close in reverse order as this returns, on this thread, whatever ended the GET:
// a close is also what stops a step still under way.
FetchResult Get(const std::string& address, FetchCancel* cancel, const FetchLimits& limits,
                std::string* final_address) {
  Target target;
  if (!Crack(address, target))
    return Failure(FetchStatus::Failed, "the address is no http or https address");
  const auto exchange = std::make_shared<Exchange>();
  if (exchange->completed.get() == nullptr || exchange->stop.get() == nullptr)
    return FailureFor(GetLastError());
  const ArmedCancel armed(cancel, exchange);
  if (!armed.Armed()) return Failure(FetchStatus::Cancelled);
  Handle session(OpenSession(limits.timeout_ms));
  if (session.get() == nullptr) return FailureFor(GetLastError());
  Handle connection(WinHttpConnect(session.get(), target.host.c_str(), target.port, 0));
  if (connection.get() == nullptr) return FailureFor(GetLastError());
  Handle request(OpenRequest(connection.get(), target, limits));
  if (request.get() == nullptr) return FailureFor(GetLastError());
  const std::optional<DWORD_PTR> context = Bind(request.get(), exchange);
  if (!context) return FailureFor(GetLastError());
  return Run(request.get(), *exchange, *context, limits, final_address);
}

}  // namespace

FetchResult HttpGet(const std::string& address, FetchCancel* cancel, const FetchLimits& limits,
                    std::string* final_address) {
  try {
    return Get(address, cancel, limits, final_address);
  } catch (...) {
    return FetchResult{};  // out of memory: no answer
  }
}

}  // namespace querlo::suggest
