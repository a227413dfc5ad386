/*
 * Checks that the list's mode, the effect of a click and the GO guard follow from the item texts
 * and the selected index alone. The list tables pass row by row through ListOf, which builds a
 * fresh fake list, so rows share no state. The same index means different things in the two modes:
 * 1 opens a category in one list and is an engine in the other.
 */
#include "bar/list_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace querlo {
namespace {

fakes::FakeList ListOf(std::vector<std::string> items, int selected) {
  fakes::FakeList list;
  list.items = std::move(items);
  list.selected = selected;
  return list;
}

TEST(ListModes, ModeIsReadFromTheFirstFourCharactersOfItemZero) {
  const struct {
    std::vector<std::string> items;
    bool category;
  } cases[] = {
      {{"Querlo Home Page", "Web"}, true},
      {{"Quer"}, true},
      {{"Querxyz"}, true},
      {{"Que"}, false},
      {{"quer home"}, false},  // case-sensitive
      {{"UP TO CATEGORIES", "Finder"}, false},
      {{}, true},  // nothing to test: counts as passed
  };
  // The selection is -1 throughout, so the mode can come from item 0 alone.
  for (const auto& c : cases) {
    EXPECT_EQ(IsCategoryMode(ListOf(c.items, -1)), c.category)
        << (c.items.empty() ? "(empty)" : c.items[0]);
  }
}

TEST(ListModes, ClickBranchFollowsModeAndSelection) {
  const std::vector<std::string> categories = {"Querlo Home Page", "Web", "News"};
  const std::vector<std::string> engines = {"UP TO CATEGORIES", "Finder",
                                            "Not UP TO CATEGORIES either"};
  // Rows hold references, so both vectors must outlive the table; ListOf then takes its own copy.
  const struct {
    const std::vector<std::string>& items;
    int selected;
    ClickBranch branch;
  } cases[] = {
      {categories, 2, ClickBranch::kOpenCategory},
      {categories, 1, ClickBranch::kOpenCategory},
      {categories, 0, ClickBranch::kHomeEntry},
      {categories, -1, ClickBranch::kHomeEntry},
      {engines, 0, ClickBranch::kBackUp},
      {engines, 2, ClickBranch::kBackUp},  // contains the text anywhere
      {engines, 1, ClickBranch::kEngine},
      {engines, -1, ClickBranch::kBackUp},  // no item to test: counts as passed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseClickBranch(ListOf(c.items, c.selected)), c.branch)
        << c.items[0] << " @" << c.selected;
  }
}

TEST(ListModes, GoGuard) {
  const std::vector<std::string> categories = {"Querlo Home Page", "Web"};
  // Item 2 holds the way-up text yet passes the guard at index 2, whereas ChooseClickBranch takes
  // such an item for kBackUp.
  const std::vector<std::string> engines = {"UP TO CATEGORIES", "Finder", "UP TO CATEGORIES too"};
  const struct {
    const std::vector<std::string>& items;
    int selected;
    bool passes;
  } cases[] = {
      {categories, 0, true}, {categories, -1, true}, {categories, 1, false}, {engines, 0, false},
      {engines, 1, true},    {engines, 2, true},     {engines, -1, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GoGuardPasses(ListOf(c.items, c.selected)), c.passes)
        << c.items[0] << " @" << c.selected;
  }
}

TEST(ListModes, BrowseKeys) {
  for (int key : {33, 34, 38, 40}) EXPECT_TRUE(IsBrowseKey(key)) << key;
  // 35, 36, 37 and 39 lie between accepted codes, so a plain range test from 33 to 40 would fail
  // here.
  for (int key : {13, 27, 37, 39, 36, 35}) EXPECT_FALSE(IsBrowseKey(key)) << key;
}

}  // namespace
}  // namespace querlo
