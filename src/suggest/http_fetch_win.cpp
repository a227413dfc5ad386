// HttpGet through WinHTTP, Windows' own HTTP stack: the system's proxy settings and
// certificate checks, no cookies kept. The bar's worker thread and querlo-links use it alike.
#include <windows.h>
#include <winhttp.h>

#include <string>
#include <vector>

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
  HINTERNET release() {
    HINTERNET handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  HINTERNET handle_;
};

// The automatic proxy (WPAD and the user's settings) where Windows knows it, from 8.1 on;
// older systems refuse it, and take the settings of netsh winhttp instead.
HINTERNET OpenSession() {
  const std::wstring agent = WideFromUtf8(std::string(kProductName) + "/" + kVersion);
  HINTERNET session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (session == nullptr)
    session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                          WINHTTP_NO_PROXY_BYPASS, 0);
  if (session != nullptr)
    WinHttpSetTimeouts(session, kFetchTimeoutMs, kFetchTimeoutMs, kFetchTimeoutMs, kFetchTimeoutMs);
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

// What the last WinHTTP call's failure means.
FetchResult LastFailure(const FetchCancel* cancel) {
  const DWORD code = GetLastError();
  if ((cancel != nullptr && cancel->Cancelled()) || code == ERROR_WINHTTP_OPERATION_CANCELLED)
    return Failure(FetchStatus::Cancelled);
  // Wine passes on the socket's own WSAETIMEDOUT (10060) where Windows says ERROR_WINHTTP_TIMEOUT.
  if (code == ERROR_WINHTTP_TIMEOUT || code == 10060) return Failure(FetchStatus::TimedOut);
  return Failure(FetchStatus::Failed, "the request failed (WinHTTP error " +
                                          std::to_string(static_cast<unsigned long>(code)) + ")");
}

// Reads the body; more than kMaxAnswerBytes, or the time limit passed, ends it.
FetchResult ReadBody(HINTERNET request, DWORD started, const FetchCancel* cancel) {
  FetchResult result;
  std::vector<char> chunk(8192);
  for (;;) {
    DWORD got = 0;
    if (!WinHttpReadData(request, chunk.data(), static_cast<DWORD>(chunk.size()), &got))
      return LastFailure(cancel);
    if (got == 0) break;
    if (result.body.size() + got > kMaxAnswerBytes) return Failure(FetchStatus::TooLarge);
    result.body.append(chunk.data(), got);
    if (GetTickCount() - started > static_cast<DWORD>(kFetchTimeoutMs))
      return Failure(FetchStatus::TimedOut);
  }
  result.status = FetchStatus::Answered;
  return result;
}

// Sends the request and takes its answer; the handle may be closed under it by a cancel.
FetchResult Exchange(HINTERNET request, const FetchCancel* cancel) {
  const DWORD started = GetTickCount();
  if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                          0) ||
      !WinHttpReceiveResponse(request, nullptr))
    return LastFailure(cancel);
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
    return LastFailure(cancel);
  if (status < 200 || status > 299) {
    FetchResult result = Failure(FetchStatus::HttpError);
    result.http_status = static_cast<int>(status);
    return result;
  }
  FetchResult result = ReadBody(request, started, cancel);
  result.http_status = static_cast<int>(status);
  return result;
}

HINTERNET OpenRequest(HINTERNET connection, const Target& target) {
  HINTERNET request =
      WinHttpOpenRequest(connection, L"GET", target.path.c_str(), nullptr, WINHTTP_NO_REFERER,
                         WINHTTP_DEFAULT_ACCEPT_TYPES, target.secure ? WINHTTP_FLAG_SECURE : 0);
  if (request == nullptr) return nullptr;
  DWORD no_cookies = WINHTTP_DISABLE_COOKIES;
  WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &no_cookies, sizeof(no_cookies));
  // The wait for the answer's headers has a limit of its own, 90 s unless set; the session's
  // timeouts do not cover it.
  DWORD wait = kFetchTimeoutMs;
  WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &wait, sizeof(wait));
  return request;
}

}  // namespace

FetchResult HttpGet(const std::string& address, FetchCancel* cancel) {
  Target target;
  if (!Crack(address, target))
    return Failure(FetchStatus::Failed, "the address is no http or https address");
  Handle session(OpenSession());
  if (session.get() == nullptr) return LastFailure(cancel);
  Handle connection(WinHttpConnect(session.get(), target.host.c_str(), target.port, 0));
  if (connection.get() == nullptr) return LastFailure(cancel);
  Handle request(OpenRequest(connection.get(), target));
  if (request.get() == nullptr) return LastFailure(cancel);
  if (cancel == nullptr) return Exchange(request.get(), nullptr);
  // A cancel closes the request handle, which ends a wait in progress on Windows (Wine lets the
  // wait run to its time limit). The bar makes its requests on one worker thread, so no new
  // handle can take the closed one's value while this GET still uses it: a call on it after
  // the close fails as an invalid handle instead of reaching another request.
  HINTERNET raw = request.release();
  if (!cancel->Arm([raw] { WinHttpCloseHandle(raw); })) {
    WinHttpCloseHandle(raw);
    return Failure(FetchStatus::Cancelled);
  }
  FetchResult result = Exchange(raw, cancel);
  if (!cancel->Disarm()) WinHttpCloseHandle(raw);
  if (cancel->Cancelled()) return Failure(FetchStatus::Cancelled);
  return result;
}

}  // namespace querlo::suggest
