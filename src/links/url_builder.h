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
void FillTemplate(std::string& terms, std::string& url_template);
void EncodeTerms(std::string& text);

}  // namespace querlo
