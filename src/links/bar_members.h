// Members of the query bar that the link reader, the URL builder and the bar share.
#pragma once

#include <string>
#include <vector>

namespace querlo {

struct BarMembers {
  // mDescriptions: entry i is shown in the label while list item i is selected. It has one
  // entry more than the list had items when it was last sized, and none before the first fill.
  std::vector<std::string> descriptions;
  // Line numbers and list indexes are ints: a link file within its size limit holds far fewer
  // lines than an int counts, and nothing outside the program stores them.
  int category_line = 0;  // mCategoryLine: header line of the category opened last
  int last_category = 0;  // mLastCategory: list index of that category
  std::string url;        // mUrl: the address built by the last GO

  // A read outside the array's bounds gives the empty text.
  const std::string& Description(int index) const {
    static const std::string kEmpty;
    return index >= 0 && static_cast<std::size_t>(index) < descriptions.size()
               ? descriptions[static_cast<std::size_t>(index)]
               : kEmpty;
  }
};

}  // namespace querlo
