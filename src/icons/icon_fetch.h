// One fetch of a host's icon into the store: GET https://HOST/favicon.ico, within the icon's
// limits, kept when it is an image, remembered as a failure otherwise (for a day: see
// PlanIcon). The GET itself is the caller's, so the bar runs it on its worker threads and the
// tests on a server of their own.
#pragma once

#include <functional>
#include <string>

#include "icons/icon_origin.h"
#include "icons/icon_store.h"
#include "suggest/http_fetch.h"

namespace querlo::icons {

// 5 s, 256 KiB, and 3 redirects to any host.
inline const suggest::FetchLimits kIconFetchLimits{5000, kMostIconBytes, 3};

using IconGet =
    std::function<suggest::FetchResult(const std::string& address, const suggest::FetchLimits&)>;

struct IconFetched {
  bool saved = false;
  std::string why;  // for a person, when not saved
};

// An icon's bytes from elsewhere (a search engine's own description names its image) put in
// the cache for the host of `stem`, under the same checks as a fetch: beyond the limits, a
// failure is remembered instead. True when kept.
bool KeepIcon(IconStore& store, const std::string& stem, const std::string& bytes);

IconFetched FetchIcon(IconStore& store, const IconOrigin& origin, const IconGet& get);

}  // namespace querlo::icons
