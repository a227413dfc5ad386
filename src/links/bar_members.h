// Members of the query bar that the link reader, the URL builder and the bar share.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace querlo {

// mDescriptions: entry i is shown in the label while list item i is selected. It has one entry
// more than the list had items when it was last sized, and none before the first fill.
//
// Entries past the last one set are empty and take no room: a list of millions of categories,
// whose entries are all empty but the first, costs one entry instead of millions.
class Descriptions {
 public:
  Descriptions() = default;
  Descriptions(std::initializer_list<std::string> entries)
      : entries_(entries), size_(entries_.size()) {}

  std::size_t size() const { return size_; }
  // `size` entries, all empty.
  void Resize(std::size_t size) {
    std::vector<std::string>().swap(entries_);
    size_ = size;
  }
  // An entry past the end is dropped.
  void Set(std::size_t index, std::string text) {
    if (index >= size_) return;
    if (index >= entries_.size()) entries_.resize(index + 1);
    entries_[index] = std::move(text);
  }
  // A read outside the bounds gives the empty text.
  const std::string& operator[](std::size_t index) const {
    static const std::string kEmpty;
    return index < entries_.size() ? entries_[index] : kEmpty;
  }

  friend bool operator==(const Descriptions& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  friend std::ostream& operator<<(std::ostream& out, const Descriptions& d) {
    out << '{';
    for (std::size_t i = 0; i < d.size(); ++i) out << (i ? ", \"" : "\"") << d[i] << '"';
    return out << '}';
  }

 private:
  std::vector<std::string> entries_;
  std::size_t size_ = 0;
};

struct BarMembers {
  Descriptions descriptions;  // mDescriptions
  // Line numbers and list indexes are ints: a link file within its size limit holds far fewer
  // lines than an int counts, and nothing outside the program stores them.
  int category_line = 0;  // mCategoryLine: header line of the category opened last
  int last_category = 0;  // mLastCategory: list index of that category
  std::string url;        // mUrl: the address built by the last GO

  const std::string& Description(int index) const {
    return descriptions[index >= 0 ? static_cast<std::size_t>(index) : descriptions.size()];
  }
};

}  // namespace querlo
