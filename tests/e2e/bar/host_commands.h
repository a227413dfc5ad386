// How the end-to-end driver asks the bar host for what the tray would do: a hidden window of
// the host takes each request as a message, handled synchronously when it is sent.
#pragma once

#include <windows.h>

namespace querlo::e2e {

constexpr const char* kHostWindowClass = "QuerloBarHostControl";

enum HostCommand : UINT {
  kHostShow = WM_APP + 1,
  kHostHide,
  kHostLayoutBoxed,
  kHostLayoutHorizontal,
  kHostReload,  // unload, then load again, as Open Link File does
  kHostQuit,    // unload and end the message loop
};

}  // namespace querlo::e2e
