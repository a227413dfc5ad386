#include "suggest/suggest_answer.h"

#include <nlohmann/json.hpp>

namespace querlo::suggest {

namespace {

SuggestResult Failure(std::string why) {
  SuggestResult result;
  result.error = std::move(why);
  return result;
}

// C0 controls and DEL are single bytes; the C1 controls U+0080 to U+009F are C2 80 to C2 9F in
// UTF-8, which the parser has already checked.
bool HoldsControl(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      return true;
  }
  return false;
}

}  // namespace

SuggestResult ReadAnswer(std::string_view body) {
  if (body.size() > kMaxAnswerBytes)
    return Failure("the answer is larger than 64 KiB (65,536 bytes)");
  // No exceptions: a discarded value stands for any fault of the text, invalid UTF-8 in a
  // string among them (the parser checks every string it reads).
  const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
  if (document.is_discarded()) return Failure("the answer is no JSON text in UTF-8");
  if (!document.is_array() || document.size() < 2 || !document[0].is_string() ||
      !document[1].is_array())
    return Failure("the answer is not a suggestion list: [\"terms\", [\"suggestion\", ...]]");
  SuggestResult result;
  for (const nlohmann::json& item : document[1]) {
    if (!item.is_string())
      return Failure("the answer's suggestion list holds an item that is no text");
    const auto& text = item.get_ref<const std::string&>();
    if (!text.empty() && !HoldsControl(text)) result.suggestions.push_back(text);
  }
  result.ok = true;
  return result;
}

SuggestResult ReadFetched(const FetchResult& fetched) {
  switch (fetched.status) {
    case FetchStatus::Answered:
      return ReadAnswer(fetched.body);
    case FetchStatus::HttpError:
      return Failure("the source answered with HTTP status " + std::to_string(fetched.http_status));
    case FetchStatus::TooLarge:
      return Failure("the answer is larger than 64 KiB (65,536 bytes)");
    case FetchStatus::TimedOut:
      return Failure("the source did not answer within 2 seconds");
    case FetchStatus::Cancelled:
      return Failure("the request was cancelled");
    default:
      return Failure(fetched.error.empty() ? "the source could not be reached" : fetched.error);
  }
}

}  // namespace querlo::suggest
