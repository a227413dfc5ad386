// The query bar's own texts.
#pragma once

#include "links/list_items.h"

namespace querlo {

constexpr const char* kBarCaption = "Querlo";  // the label's design caption
constexpr const char* kBarMessageTitle = "Querlo";
constexpr const char* kSendingQuery = "SENDING QUERY";
constexpr const char* kNoEngineSelected = "No Specific Search Engine Selected";

}  // namespace querlo
