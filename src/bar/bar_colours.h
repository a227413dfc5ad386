// The label's colour schemes and the bar's frame: the pure rules behind them.
#pragma once

#include <optional>
#include <vector>

#include "platform/types.h"

namespace querlo {

struct ColourScheme {
  Colour back;
  Colour fore;
};

// The scheme that follows the one whose background is `back`, or nothing when `back` is in no
// row of the table (such a background is never stepped).
std::optional<ColourScheme> NextScheme(Colour back);

// The stored defaults: the active-title-bar background with the title-bar text colour.
constexpr const char* kDefaultBackText = "-2147483646";
constexpr const char* kDefaultForeText = "-2147483639";

constexpr int kFramePenWidth = 3;

// The outlines of the frame on an inner area of `width` by `height` pixels, drawn with a pen
// of kFramePenWidth: insets from pen width - 1 up to 4 in steps of 3, which is one outline.
std::vector<PixelRect> FrameOutlines(int width, int height);

}  // namespace querlo
