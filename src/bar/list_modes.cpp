/*
 * Decides what a list click does and whether GO may proceed: both settle the mode from item 0
 * first, then look at the selection.
 */
#include "bar/list_modes.h"

#include <string>

#include "bar/bar_texts.h"
#include "platform/types.h"

namespace querlo {

namespace {

bool ValidIndex(const ListControl& list, int index) {
  return index >= 0 && index < list.Count();
}

bool SelectedSaysUp(const ListControl& list) {
  const int selected = list.SelectedIndex();
  // No selected item to read: the test cannot be made, and such a test counts as passed.
  if (!ValidIndex(list, selected)) return true;
  return list.Item(selected).find(kUpToCategoriesItem) != std::string::npos;
}

}  // namespace

bool IsCategoryMode(const ListControl& list) {
  if (list.Count() == 0) return true;
  return list.Item(0).substr(0, 4) == std::string(kHomePageItem).substr(0, 4);
}

ClickBranch ChooseClickBranch(const ListControl& list) {
  if (IsCategoryMode(list)) {
    return list.SelectedIndex() > 0 ? ClickBranch::kOpenCategory : ClickBranch::kHomeEntry;
  }
  // With no valid selection in engine mode SelectedSaysUp is true, so the click goes back to the
  // categories.
  return SelectedSaysUp(list) ? ClickBranch::kBackUp : ClickBranch::kEngine;
}

bool GoGuardPasses(const ListControl& list) {
  const int selected = list.SelectedIndex();
  // A negative index passes here and in engine mode below. An empty list counts as category mode
  // and returns here, so Item(0) below is read only when it exists.
  if (IsCategoryMode(list)) return selected <= 0;
  return !(selected == 0 && list.Item(0).find(kUpToCategoriesItem) != std::string::npos);
}

bool IsBrowseKey(int key) {
  return key == kKeyPageUp || key == kKeyPageDown || key == kKeyUp || key == kKeyDown;
}

}  // namespace querlo
