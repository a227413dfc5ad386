// The query bar's own texts.
#pragma once

namespace querlo {

constexpr const char* kBarCaption = "Querlo";  // the label's design caption
constexpr const char* kBarMessageTitle = "Querlo";
constexpr const char* kHomePageEntry = "Querlo Home Page";   // item 0 in category mode
constexpr const char* kUpToCategories = "UP TO CATEGORIES";  // item 0 in engine mode
constexpr const char* kSendingQuery = "SENDING QUERY";
constexpr const char* kNoEngineSelected = "No Specific Search Engine Selected";

}  // namespace querlo
