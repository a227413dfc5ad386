// The OpenSearch link of a site's page: <link rel="search"
// type="application/opensearchdescription+xml" href="...">, as browsers find it. HTML is no
// XML, so the page's tags are scanned here rather than parsed: only <link> tags are looked at,
// their attributes read by HTML's own rules (quoted either way, or not at all, in any case).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace querlo::discover {

// The href of the first such link, its character references decoded; none when the page has
// none. The href may be relative: the caller resolves it against the page.
std::optional<std::string> FindSearchLink(std::string_view html);

}  // namespace querlo::discover
