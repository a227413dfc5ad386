#include "links/category_search.h"

#include <iterator>
#include <optional>
#include <utility>

#include "links/link_lines.h"
#include "links/url_builder.h"

namespace querlo::links {

namespace {

// Line `number` (from 1) of the text, or none.
std::optional<std::string_view> LineAt(std::string_view text, std::size_t number) {
  if (number == 0) return std::nullopt;
  LineSplitter lines(text);
  std::string_view line;
  if (lines.Skip(number - 1) < number - 1 || !lines.Next(line)) return std::nullopt;
  return line;
}

CategoryChoice Below(std::string_view text, std::string_view category, std::size_t header_line) {
  CategoryChoice choice;
  choice.category = std::string(category);
  choice.engines = EnginesBelow(text, header_line);
  if (choice.engines.empty()) choice.why_not = choice.category + " has no engines";
  return choice;
}

CategoryChoice None(std::string why_not) {
  CategoryChoice choice;
  choice.why_not = std::move(why_not);
  return choice;
}

}  // namespace

std::vector<CategoryEngine> EnginesBelow(std::string_view text, std::size_t header_line) {
  std::vector<CategoryEngine> engines;
  if (header_line == 0) return engines;
  LineSplitter lines(text);
  if (lines.Skip(header_line) < header_line) return engines;
  std::string_view line;
  for (std::size_t number = header_line + 1; lines.Next(line) && IsEngineLine(line); ++number) {
    const EngineFields fields = SplitEngineLine(line);
    engines.push_back({std::string(fields.name), std::string(fields.url_template), number});
  }
  return engines;
}

CategoryChoice ChooseCategory(std::string_view text, const KeywordOwner* keyword,
                              const ListShown& list) {
  if (keyword != nullptr) {
    if (keyword->header_line == 0)
      return None("No category lists " + (keyword->label.empty() ? keyword->name : keyword->label));
    // The category's own line, which is the block's header unless the same category stands
    // earlier in the file: the list opens that earlier one, and so does this.
    const auto header = FindHeaderLine(text, keyword->category);
    return Below(text, keyword->category, header ? header->number : keyword->header_line);
  }
  if (!list.category_mode) {
    // The header line may have gone from an edited file: the list still shows its engines, but
    // there is nothing left to search them by.
    const auto header = LineAt(text, list.category_line);
    if (!header) return None(kPickCategoryText);
    return Below(text, Trim(*header), list.category_line);
  }
  if (list.selected <= 0) return None(kPickCategoryText);  // the home-page entry, or nothing
  const auto header = FindHeaderLine(text, list.selected_item);
  if (!header) return None(list.selected_item + " has no engines");
  return Below(text, list.selected_item, header->number);
}

bool AsksAboutEmptyTerms(const std::vector<CategoryEngine>& engines, std::string_view terms) {
  for (const CategoryEngine& engine : engines)
    if (LacksTerms(engine.url_template, terms)) return true;
  return false;
}

std::vector<std::string> CategoryAddresses(const std::vector<CategoryEngine>& engines,
                                           std::string_view terms) {
  std::vector<std::string> addresses;
  for (const CategoryEngine& engine : engines) {
    std::string address = FillAnswered(engine.url_template, terms);
    // The result can be shorter than `engines`, so a position in one need not match the other.
    if (!address.empty()) addresses.push_back(std::move(address));
  }
  return addresses;
}

unsigned CategoryRest::Start(std::vector<std::string> addresses) {
  rest_.assign(std::make_move_iterator(addresses.begin()),
               std::make_move_iterator(addresses.end()));
  return ++run_;
}

void CategoryRest::Drop() {
  rest_.clear();
  ++run_;
}

std::optional<std::string> CategoryRest::Next() {
  if (rest_.empty()) return std::nullopt;
  std::string address = std::move(rest_.front());
  rest_.pop_front();
  return address;
}

}  // namespace querlo::links
