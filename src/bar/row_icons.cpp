#include "bar/row_icons.h"

#include <algorithm>

#include "bar/list_modes.h"

namespace querlo {

void RowIcons::SetEngines(const std::vector<std::optional<std::string>>& templates) {
  engines_.clear();
  for (const std::optional<std::string>& url_template : templates)
    engines_.push_back(url_template ? icons::IconOriginOf(*url_template) : std::nullopt);
  taken_.assign(engines_.size(), false);
}

// Row 0 is the home-page entry in one mode and "UP TO CATEGORIES" in the other: neither has
// an icon, and their texts stay in line with the rest all the same.
RowIcon RowIcons::For(const ListControl& list, int index, bool shown) const {
  if (!shown || index <= 0 || index >= list.Count()) return {};
  if (IsCategoryMode(list)) return {RowIconKind::kFolder, {}};
  const auto engine = static_cast<std::size_t>(index - 1);
  // A row past those read (a list refilled behind the bar's back) is an engine not known yet.
  if (engine >= engines_.size() || !engines_[engine]) return {RowIconKind::kEngine, {}};
  return {RowIconKind::kEngine, icons::IconFileStem(*engines_[engine])};
}

std::vector<icons::IconOrigin> RowIcons::TakeOrigins(int first, int last) {
  std::vector<icons::IconOrigin> origins;
  const int engines = static_cast<int>(engines_.size());
  for (int engine = std::max(first, 1) - 1; engine < std::min(last, engines); ++engine) {
    const auto at = static_cast<std::size_t>(engine);
    const std::optional<icons::IconOrigin>& origin = engines_[at];
    if (taken_[at] || !origin) continue;
    taken_[at] = true;
    const std::string stem = icons::IconFileStem(*origin);
    const bool known = std::any_of(origins.begin(), origins.end(), [&](const auto& other) {
      return icons::IconFileStem(other) == stem;
    });
    if (!known) origins.push_back(*origin);
  }
  return origins;
}

}  // namespace querlo
