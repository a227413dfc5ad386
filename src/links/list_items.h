// The fixed items that stand at index 0 of the bar's list, one for each of its two modes.
#pragma once

namespace querlo {

constexpr const char* kHomePageItem = "Querlo Home Page";        // category mode
constexpr const char* kUpToCategoriesItem = "UP TO CATEGORIES";  // engine mode

}  // namespace querlo
