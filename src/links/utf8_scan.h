// Whether bytes are valid UTF-8, at the speed of a plain pass over them: every reading of a link
// file asks this of the whole file before its rules run, so the check must cost little beside
// copying the file and splitting it into lines, in any script.
#pragma once

#include <string_view>

namespace querlo::links {

// True when `bytes` are well-formed UTF-8 (no overlong forms, surrogates or code points beyond
// U+10FFFF, nothing cut off at the end).
bool IsUtf8(std::string_view bytes);

namespace detail {
// The same answer a character at a time (ASCII a word at a time): what IsUtf8 runs on machines
// without SSE2, and on the last bytes of a buffer everywhere.
bool IsUtf8Portable(std::string_view bytes);
}  // namespace detail

}  // namespace querlo::links
