// What the bar asks of whoever keeps the engines' icons. Portable, so that the bar's rules are
// tested with a fake; the Windows keeper is IconBook (icon_book_win.h).
#pragma once

#include <vector>

#include "icons/icon_origin.h"

namespace querlo::icons {

class EngineIcons {
 public:
  virtual ~EngineIcons() = default;
  // The engine list of a category is shown, with these hosts (each once): their icons are
  // looked up, and fetched where they lack. Never waits for the network.
  virtual void Want(const std::vector<IconOrigin>& origins) = 0;
  // Icons switched off, or the list that wanted them gone: the fetches queued are dropped and
  // those under way cancelled, so that no host is asked after it.
  virtual void Stop() = 0;
};

}  // namespace querlo::icons
