// Turning the selected engine and the typed terms into the address to open.
#pragma once

#include <string>
#include <string_view>

#include "links/link_reader.h"

namespace querlo {

// The address to open, or empty when there is nothing to open. Reads the list's selection,
// the link file (through LookupTemplate) and, last, the terms box.
std::string BuildUrl(LinkHost& host, const TextControl& terms);

// The address an engine's template gives for terms as typed: the terms trimmed and filtered,
// the question asked when they are empty and the template takes them, the template filled.
// Empty when the user answers No.
std::string FillUrl(Ui& ui, std::string url_template, std::string_view typed_terms);
// FillUrl in its steps, for a search with many templates that asks the question once: whether
// the terms are blank while the template takes them; the question (true on Yes); the filling.
bool LacksTerms(std::string_view url_template, std::string_view typed_terms);
bool ConfirmEmptyTerms(Ui& ui);
std::string FillAnswered(std::string url_template, std::string_view typed_terms);

void FilterTerms(std::string& terms);
// Fills every "|1|", "|2|" and "|3|" of the template in one pass from left to right, each
// placeholder sought after the one before, so text from the terms is never taken for one. With
// a "|2|" the terms are split at their first two commas; without one, a "|3|" stays as written.
void FillTemplate(std::string& terms, std::string& url_template);

// The part of an address a placeholder starts in, by RFC 3986's generic syntax read on the
// template as written: a scheme and "://" start the authority, which runs to the first "/",
// "?" or "#"; a template without them starts in the path; the path runs to the first "?" or
// "#", the query from that "?" to the first "#", the fragment from there to the end.
// A placeholder belongs to the part it starts in.
enum class UrlPart { Authority, Path, Query, Fragment };

// Encodes terms for the part they go into. In the authority: "," "/" "+" as %2C %2F %2B, a
// blank as "+". Elsewhere also "%" "&" "#" "?" as %25 %26 %23 %3F, so that each reaches the
// engine as typed, and a blank as "+" in the query and as %20 in the path and the fragment,
// where "+" is a plus. Nothing else is changed: the browser encodes what it must.
void EncodeTerms(std::string& text, UrlPart part);

}  // namespace querlo
