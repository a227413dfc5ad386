#include "icons/icon_fetch.h"

namespace querlo::icons {

namespace {

std::string WhyNot(const suggest::FetchResult& result) {
  switch (result.status) {
    case suggest::FetchStatus::Answered:
      return "the answer is no image";
    case suggest::FetchStatus::HttpError:
      return "HTTP status " + std::to_string(result.http_status);
    case suggest::FetchStatus::TooLarge:
      return "larger than " + std::to_string(kMostIconBytes / 1024) + " KiB";
    case suggest::FetchStatus::TimedOut:
      return "no answer within " + std::to_string(kIconFetchLimits.timeout_ms / 1000) + " s";
    case suggest::FetchStatus::Cancelled:
      return "cancelled";
    case suggest::FetchStatus::Failed:
      break;
  }
  return result.error.empty() ? "no answer" : result.error;
}

}  // namespace

IconFetched FetchIcon(IconStore& store, const IconOrigin& origin, const IconGet& get) {
  const std::string stem = IconFileStem(origin);
  const suggest::FetchResult result = get(FaviconAddress(origin), kIconFetchLimits);
  IconFetched fetched;
  if (result.status == suggest::FetchStatus::Answered && LooksLikeImage(result.body)) {
    fetched.saved = store.SaveFetched(stem, result.body);
    if (!fetched.saved) fetched.why = "the icon could not be written to the cache";
    return fetched;
  }
  // A cancel says nothing of the host: it may be asked again at once.
  if (result.status != suggest::FetchStatus::Cancelled) store.SaveFailure(stem);
  fetched.why = WhyNot(result);
  return fetched;
}

}  // namespace querlo::icons
