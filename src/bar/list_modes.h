// The two modes of the bar's list and the decisions taken on them. The mode is read off the
// list's item 0 every time it matters; nothing remembers it, so a list refilled behind the
// bar's back (a reload, a failed read) is always judged by what it holds now.
#pragma once

#include "platform/toolkit.h"

namespace querlo {

// Category mode: item 0 starts with the same four characters as the home-page entry.
// An empty list cannot be judged and counts as category mode.
bool IsCategoryMode(const ListControl& list);

// What a click on the list does with the item now selected.
enum class ClickBranch {
  kOpenCategory,  // category mode, a category selected
  kHomeEntry,     // category mode, the home-page entry or nothing selected
  kBackUp,        // engine mode, the selected item says "UP TO CATEGORIES"
  kEngine,        // engine mode, an engine selected
};
ClickBranch ChooseClickBranch(const ListControl& list);

// Whether GO may build an address for the current selection: not while a category or the
// "UP TO CATEGORIES" entry at index 0 is selected.
bool GoGuardPasses(const ListControl& list);

// Keys that browse the list: Page Up, Page Down, Up, Down.
bool IsBrowseKey(int key);

}  // namespace querlo
