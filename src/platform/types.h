// Small value types shared by the portable core and the front ends.
#pragma once

#include <cstdint>

namespace querlo {

// An opaque window handle: an HWND on Windows, any non-zero token in tests.
using WindowHandle = std::uintptr_t;

// 0x00BBGGRR, or 0x80000000 plus a system colour index.
using Colour = std::uint32_t;

constexpr Colour kSysActiveCaption = 0x80000002u;
constexpr Colour kSysInactiveCaption = 0x80000003u;
constexpr Colour kSysCaptionText = 0x80000009u;

// Virtual-key codes the bar reacts to.
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;

// Mouse button codes of a press.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

struct PixelRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

}  // namespace querlo
