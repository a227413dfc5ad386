// The query bar's own texts.
#pragma once

#include "links/list_items.h"

namespace querlo {

constexpr const char* kBarCaption = "Querlo";  // the label's design caption
constexpr const char* kBarMessageTitle = "Querlo";
constexpr const char* kSendingQuery = "SENDING QUERY";
constexpr const char* kNoEngineSelected = "No Specific Search Engine Selected";
// The label while the terms hold a `!` word that no engine owns: this text, then the word.
constexpr const char* kNoSuchKeyword = "No engine has the keyword";
// The label when the browser for a private window would not start: this text, then its file.
constexpr const char* kPrivateStartFailed = "No private window: could not start";
constexpr const char* kBrowserStartFailed = "Could not start";

}  // namespace querlo
