// An engine's icon from its bytes, through Windows Imaging Component: ICO (the entry nearest
// the size wanted, and only that one), PNG, BMP, GIF and JPEG, scaled into a square of `size`
// pixels with its alpha kept. The bytes come from strangers' servers: their headers are read
// first (IconToDecode), and whatever declares more than 256 pixels a side, whatever WIC
// refuses and whatever is larger than the icon's limits is no icon. Never throws.
#pragma once

#include <optional>
#include <string>

#include "icons/icon_scale.h"

namespace querlo::icons {

// COM must be initialised on the calling thread (either model).
std::optional<IconImage> DecodeIcon(const std::string& bytes, int size);

}  // namespace querlo::icons
