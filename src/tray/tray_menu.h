// The tray icon's popup menu: its items in the order shown, their captions, and the state the
// front end renders each time the menu pops up.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace querlo {

// In display order. The menu root (mnuFile, "PopupMenu") is never shown, so it is not an item.
enum class MenuItem {
  Open,        // mnuOpen
  Edit,        // mnuEdit
  Separator2,  // mnuspace2
  Boxed,       // mnuVertical
  Horizontal,  // mnuHor
  OnTop,       // mnuTop
  Separator0,  // mnuSpace0
  Show,        // mnuMax
  Hide,        // mnuHide
  Separator1,  // mnuSpace1
  Help,        // mnuHelp
  Separator3,
  ClearHistory,
  Suggest,
  Icons,
  Separator4,
  Settings,
  AddEngine,
  ImportEngines,
  About,  // mnuAbout
  Exit,   // mnuExit
};

constexpr std::size_t kMenuItemCount = 21;

struct MenuItemSpec {
  MenuItem item;
  const char* name;
  // "&" marks the access key and "&&" shows one ampersand, as the Win32 menu expects.
  const char* caption;
  bool separator;
  // The WM_COMMAND number that scripts send for the item (0 for a separator). Scripts rely on
  // these, so an item keeps its number wherever the menu places it: the numbers of the items
  // added later do not follow their places.
  unsigned command;
};

// The table the front end builds the menu from, in display order.
extern const std::array<MenuItemSpec, kMenuItemCount> kMenuItems;

// The item a WM_COMMAND number names, or none (separators have no number).
std::optional<MenuItem> MenuItemOfCommand(unsigned command);

constexpr std::size_t MenuIndex(MenuItem item) {
  return static_cast<std::size_t>(item);
}

// Check marks and enabled states. A new state looks as the menu did when the tray form loaded:
// Display Horizontal and Keep On Top checked, Hide disabled. Nobody ever sees that state, since
// the marks and Hide are set afresh before every popup.
class MenuState {
 public:
  MenuState();
  bool Checked(MenuItem item) const { return checked_[MenuIndex(item)]; }
  bool Enabled(MenuItem item) const { return enabled_[MenuIndex(item)]; }
  void SetChecked(MenuItem item, bool on) { checked_[MenuIndex(item)] = on; }
  void SetEnabled(MenuItem item, bool on) { enabled_[MenuIndex(item)] = on; }

 private:
  std::array<bool, kMenuItemCount> checked_{};
  std::array<bool, kMenuItemCount> enabled_{};
};

}  // namespace querlo
