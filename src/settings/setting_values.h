// How the stored texts of the settings turn into values, and values into texts. Every reader
// converts the text it gets itself; these are the rules they share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/types.h"

namespace querlo {

// System/window: only exactly "horizontal" (case-sensitive) selects the horizontal layout.
bool IsHorizontalLayout(const std::string& text);

// System/ontop: "True"/"False" in any case, and numbers (non-zero is true). Any other text
// converts to nothing.
std::optional<bool> ParseBoolean(const std::string& text);

// System/bcolor, System/fcolor: a signed 32-bit decimal; text that does not convert gives 0.
Colour ParseColour(const std::string& text);

// Positions: a signed 32-bit decimal, or nothing when the text does not convert (the caller
// keeps its computed default).
std::optional<std::int32_t> ParseInt32(const std::string& text);

std::string BooleanText(bool value);    // "True" / "False"
std::string ColourText(Colour colour);  // 0x80000002 -> "-2147483646"
std::string Int32Text(std::int32_t value);

}  // namespace querlo
