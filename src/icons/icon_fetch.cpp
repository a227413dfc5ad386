/*
 * Turns one host's answer, or bytes obtained elsewhere, into a cached icon or a remembered
 * failure. FetchIcon runs the caller's GET and lets IconHeadersFit judge the body; KeepIcon
 * applies the same test to bytes it is handed. Both write to the IconStore under the host's stem,
 * and WhyNot words the reason when the answer itself is refused.
 */
#include "icons/icon_fetch.h"

#include "icons/icon_header.h"
#include "icons/icon_scale.h"

namespace querlo::icons {

namespace {

// An Answered result gets here only after IconHeadersFit refused its body, so one that still looks
// like an image must have broken a limit.
std::string WhyNot(const suggest::FetchResult& result) {
  switch (result.status) {
    case suggest::FetchStatus::Answered:
      if (LooksLikeImage(result.body))
        return "the image declares more than " + std::to_string(kMostIconPixels) +
               " pixels a side, or more than " + std::to_string(kMostIcoEntries) + " entries";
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

bool KeepIcon(IconStore& store, const std::string& stem, const std::string& bytes) {
  // The size is checked here because no FetchLimits bounded these bytes on their way in.
  if (bytes.size() > kMostIconBytes || !IconHeadersFit(bytes)) {
    store.SaveFailure(stem);
    return false;
  }
  return store.SaveFetched(stem, bytes);
}

IconFetched FetchIcon(IconStore& store, const IconOrigin& origin, const IconGet& get) {
  const std::string stem = IconFileStem(origin);
  const suggest::FetchResult result = get(FaviconAddress(origin), kIconFetchLimits);
  IconFetched fetched;
  if (result.status == suggest::FetchStatus::Answered && IconHeadersFit(result.body)) {
    fetched.saved = store.SaveFetched(stem, result.body);
    // No failure is remembered for a write that did not succeed: the host did answer with an icon.
    if (!fetched.saved) fetched.why = "the icon could not be written to the cache";
    return fetched;
  }
  // A cancel says nothing of the host: it may be asked again at once. An image beyond the
  // limits is remembered as a failure, so that it is not fetched again at each start.
  if (result.status != suggest::FetchStatus::Cancelled) store.SaveFailure(stem);
  fetched.why = WhyNot(result);
  return fetched;
}

}  // namespace querlo::icons
