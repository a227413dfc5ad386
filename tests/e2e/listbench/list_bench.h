// What the list's benchmark driver and its floor program share.
#pragma once

#include <windows.h>

namespace querlo::e2e {

constexpr const char* kFloorWindowClass = "QuerloListFloor";
// Asks the floor to fill its list from the file and drop it down; answered once it has.
constexpr UINT kFillMessage = WM_APP + 1;

}  // namespace querlo::e2e
