// The terms as they travel to a suggestion source.
#pragma once

#include <string>
#include <string_view>

namespace querlo::suggest {

// The placeholder of a suggestion address that the terms replace.
constexpr std::string_view kTermsPlaceholder = "|1|";

// The UTF-8 bytes of the terms with every byte but the unreserved characters of URIs
// (A-Z a-z 0-9 - . _ ~) written as %XX in upper-case hex: a blank is %20, "zür" is z%C3%BCr.
std::string EncodeTerms(std::string_view terms);

// The address with every |1| replaced by the encoded terms.
std::string FillAddress(std::string_view address, std::string_view terms);

}  // namespace querlo::suggest
