/*
 * Percent-encodes the terms and puts them into a suggestion address wherever the placeholder
 * stands.
 */
#include "suggest/suggest_terms.h"

namespace querlo::suggest {

namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string EncodeTerms(std::string_view terms) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(terms.size() * 3);
  for (const char c : terms) {
    // A plain char may be negative, which would index outside kHex; as unsigned, 0xC3 splits into
    // 12 and 3 and gives %C3.
    const auto byte = static_cast<unsigned char>(c);
    if (Unreserved(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string FillAddress(std::string_view address, std::string_view terms) {
  const std::string encoded = EncodeTerms(terms);
  std::string filled;
  std::size_t from = 0;
  for (std::size_t at = address.find(kTermsPlaceholder); at != std::string_view::npos;
       at = address.find(kTermsPlaceholder, from)) {
    filled.append(address.substr(from, at - from)).append(encoded);
    // The search goes on in the address behind the placeholder, so inserted terms are never
    // searched.
    from = at + kTermsPlaceholder.size();
  }
  return filled.append(address.substr(from));
}

}  // namespace querlo::suggest
