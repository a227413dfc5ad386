// The bar's side of suggestions on Windows: the requests' worker thread, whose results are
// announced to the bar's window, and the window's timer.
#pragma once

#include <windows.h>

#include "suggest/suggest_controller.h"
#include "suggest/threaded_transport.h"

namespace querlo::suggest {

// WinHTTP GETs on a worker thread. Each result is announced by posting `message` (wParam and
// lParam 0) to `window`; the window's procedure then hands Take()'s result, if any, to
// SuggestController::OnAnswer. Destroying it waits at most kShutdownWait for a request in
// flight.
class WinSuggestTransport : public ThreadedTransport {
 public:
  WinSuggestTransport(HWND window, UINT message);
};

// SetTimer on the window with the given id; the window's procedure calls
// SuggestController::OnTimer for WM_TIMER with that id.
class WinSuggestTimer : public SuggestTimer {
 public:
  WinSuggestTimer(HWND window, UINT_PTR id) : window_(window), id_(id) {}
  ~WinSuggestTimer() override { Stop(); }
  WinSuggestTimer(const WinSuggestTimer&) = delete;
  WinSuggestTimer& operator=(const WinSuggestTimer&) = delete;

  void Start(int milliseconds) override;
  void Stop() override;

 private:
  HWND window_;
  UINT_PTR id_;
};

}  // namespace querlo::suggest
