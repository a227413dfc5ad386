// An engine's icon from its bytes, through Windows Imaging Component: ICO (the frame nearest
// the size wanted), PNG, BMP, GIF and JPEG, scaled into a square of `size` pixels with its
// alpha kept. The bytes come from strangers' servers: whatever WIC refuses, whatever is larger
// than the icon's limits, and an image beyond 1024 pixels a side is no icon. Never throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace querlo::icons {

struct IconImage {
  int size = 0;                       // width and height
  std::vector<std::uint32_t> pixels;  // premultiplied BGRA, top row first, size * size
};

// COM must be initialised on the calling thread (either model).
std::optional<IconImage> DecodeIcon(const std::string& bytes, int size);

}  // namespace querlo::icons
