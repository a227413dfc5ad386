#include "suggest/suggest_transport_win.h"

namespace querlo::suggest {

WinSuggestTransport::WinSuggestTransport(HWND window, UINT message)
    : ThreadedTransport(
          [](const std::string& address, FetchCancel& cancel) { return HttpGet(address, &cancel); },
          // A window that is gone by then simply drops the message.
          [window, message](RequestId) { PostMessageA(window, message, 0, 0); }) {}

void WinSuggestTimer::Start(int milliseconds) {
  // The same id again replaces the running timer.
  SetTimer(window_, id_, static_cast<UINT>(milliseconds), nullptr);
}

void WinSuggestTimer::Stop() {
  KillTimer(window_, id_);
}

}  // namespace querlo::suggest
