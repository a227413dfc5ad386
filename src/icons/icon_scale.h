// Which frame of an icon to draw at a size, and the size it is drawn at: the choices around
// the decoder, kept apart from it so that they are the same on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace querlo::icons {

// The largest width or height an icon may declare; a larger image is no icon. A favicon's
// largest frame is 256 pixels a side (the most an ICO's directory can say).
constexpr int kMostIconPixels = 256;

// An icon decoded at the size it is drawn.
struct IconImage {
  int size = 0;                       // width and height
  std::vector<std::uint32_t> pixels;  // premultiplied BGRA, top row first, size * size
};

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize& other) const {
    return width == other.width && height == other.height;
  }
};

// The frame whose larger side is nearest `wanted`; of two as near, the larger (scaling down
// loses less than scaling up). Frames larger than kMostIconPixels are never chosen. Returns
// frames.size() when none fits.
std::size_t NearestFrame(const std::vector<PixelSize>& frames, int wanted);

// The size an image takes inside a square of `box` pixels, its sides in proportion, at least
// one pixel each.
PixelSize FitWithin(PixelSize image, int box);

}  // namespace querlo::icons
