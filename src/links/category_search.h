// Searching with every engine of one category at once: which category the terms go to, its
// engines in file order, and the address each of them gives. Plain functions over the decoded
// text of one reading of the link file; the bar and querlo-links both decide through here, so
// the order the bar opens is the order the command line prints.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "links/keywords.h"

namespace querlo::links {

// More engines than this and the bar asks before it opens them all.
constexpr std::size_t kCategoryOpensWithoutAsking = 10;

// The label's words when there is no category to search.
constexpr const char* kPickCategoryText = "Pick a category or an engine";

// An engine line of the category.
struct CategoryEngine {
  std::string name;  // as the list shows it
  std::string url_template;
  std::size_t line = 0;  // from 1
};

// What the bar's list shows, as far as the choice goes.
struct ListShown {
  bool category_mode = true;
  int selected = -1;              // -1: nothing selected
  std::string selected_item;      // the selected item's text (category mode)
  std::size_t category_line = 0;  // engine mode: the header line of the category opened last
};

struct CategoryChoice {
  std::string category;                 // the header line, trimmed
  std::vector<CategoryEngine> engines;  // in file order; none: nothing to search
  std::string why_not;                  // with no engines, what the label says instead
};

// The category searched whole:
//   - the category of `keyword`, the engine a known keyword in the terms names (null: none);
//   - else, in engine mode, the category whose engines the list shows;
//   - else, in category mode, the category selected.
// Each is the block of engine lines right below the category's line, as the list would show
// it (FindHeaderLine): for a keyword, the line of the category whose block holds its engine.
CategoryChoice ChooseCategory(std::string_view text, const KeywordOwner* keyword,
                              const ListShown& list);

// The engine lines right below line `header_line` (from 1), up to the first other line.
std::vector<CategoryEngine> EnginesBelow(std::string_view text, std::size_t header_line);

// Whether a search with these engines asks the empty-terms question: once for them all, when
// the terms are blank and any template takes them in |1|.
bool AsksAboutEmptyTerms(const std::vector<CategoryEngine>& engines, std::string_view terms);

// The addresses to open, in the order opened: each template filled as a search with that engine
// alone fills it, the question (if any) answered Yes. A template that fills to nothing is left
// out: there is nothing to open for it.
std::vector<std::string> CategoryAddresses(const std::vector<CategoryEngine>& engines,
                                           std::string_view terms);

// The addresses of a whole-category search still to open, in order, one at a time. Opening one
// may run a message loop (a message box, the shell's own), inside which a new search can start
// and take their place. Each search is a run: a step of an older run that comes back from such
// a loop finds its run over, and leaves the new run's wait and label alone.
class CategoryRest {
 public:
  // A new run with these addresses; the run before is over. Returns the new run.
  unsigned Start(std::vector<std::string> addresses);
  // The run is over, with nothing left to open.
  void Drop();
  // The next address to open, taken out; none when none is left.
  std::optional<std::string> Next();
  bool Empty() const { return rest_.empty(); }
  unsigned Run() const { return run_; }

 private:
  std::deque<std::string> rest_;
  unsigned run_ = 0;
};

}  // namespace querlo::links
