// What a suggestion source answered, read as OpenSearch suggestions:
// ["terms", ["suggestion 1", "suggestion 2", ...], ...] in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "suggest/http_fetch.h"

namespace querlo::suggest {

// The bar shows no more than this many; further ones are left out.
constexpr std::size_t kMaxShown = 8;

struct SuggestResult {
  bool ok = false;  // false: no suggestions, and `error` says why
  // In the source's order. Empty texts are left out, and so are texts that hold a control
  // character (C0, DEL or C1): a NUL would cut the terms box's text, a line break the
  // drop-down's rows, and neither belongs in a search or the history.
  std::vector<std::string> suggestions;
  std::string error;
};

// The answer's text. Anything but the shape above (broken JSON, another shape, an item that is
// no text, bytes that are no UTF-8) is an error, as is an answer over kMaxAnswerBytes.
SuggestResult ReadAnswer(std::string_view body);

// The fetch's outcome: its failure, or its answer read as above.
SuggestResult ReadFetched(const FetchResult& fetched);

}  // namespace querlo::suggest
