// Which icon each row of the bar's list shows beside its name: none, the folder of a
// category, or an engine's own icon by the stem of its host's icon files; and which rows' hosts
// are still to be asked for. The front end only draws what this decides. The mode is judged
// from the list as it is now, as everywhere else; only the engines' hosts are kept, from the
// reading that listed them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "icons/engine_icons.h"
#include "icons/icon_origin.h"
#include "platform/toolkit.h"

namespace querlo {

enum class RowIconKind {
  kNone,    // the home-page entry, "UP TO CATEGORIES", no row, or icons switched off
  kFolder,  // a category
  kEngine,  // an engine: `stem` names its icon, or is empty (no host: the globe shows)
};

struct RowIcon {
  RowIconKind kind = RowIconKind::kNone;
  std::string stem;
  bool operator==(const RowIcon& other) const { return kind == other.kind && stem == other.stem; }
};

class RowIcons {
 public:
  // The templates of the engines at rows 1, 2, ... as read when they were listed (nothing for
  // a line that is no engine line any more).
  void SetEngines(const std::vector<std::optional<std::string>>& templates);
  // The icon of row `index` of `list`; none for every row while icons are not `shown`.
  RowIcon For(const ListControl& list, int index, bool shown) const;
  // The hosts of rows `first` to `last` (list indexes) not taken since SetEngines, each once,
  // in list order; they count as taken from now on.
  std::vector<icons::IconOrigin> TakeOrigins(int first, int last);

 private:
  std::vector<std::optional<icons::IconOrigin>> engines_;
  std::vector<bool> taken_;  // by engine
};

}  // namespace querlo
