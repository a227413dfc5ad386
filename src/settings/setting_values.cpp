#include "settings/setting_values.h"

#include <cstddef>

#include "platform/ascii_case.h"

namespace querlo {

namespace {

// A decimal number as written: sign, whole digits, fraction digits. Kept as digits so that the
// rounding of the fraction is exact (a double would round "2.50000000000000001" down).
struct Decimal {
  bool negative = false;
  std::string whole;
  std::string fraction;
};

std::string TrimSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// [+|-] digits [. digits], at least one digit in all, nothing else (no inner blanks, no
// exponent, no grouping, no hexadecimal).
std::optional<Decimal> ReadDecimal(const std::string& text) {
  Decimal number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  while (i < text.size() && IsDigit(text[i])) number.whole += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) number.fraction += text[i++];
  }
  if (i != text.size() || (number.whole.empty() && number.fraction.empty())) return std::nullopt;
  return number;
}

bool AllZero(const std::string& digits, std::size_t from = 0) {
  return digits.find_first_not_of('0', from) == std::string::npos;
}

// Rounds to the nearest whole number, an exact half to the even neighbour; nothing when the
// result lies outside the signed 32-bit range.
std::optional<std::int32_t> RoundToInt32(const Decimal& number) {
  const std::size_t significant = number.whole.find_first_not_of('0');
  const std::string whole =
      significant == std::string::npos ? std::string() : number.whole.substr(significant);
  if (whole.size() > 10) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : whole) magnitude = magnitude * 10 + (c - '0');
  if (!number.fraction.empty()) {
    const char first = number.fraction[0];
    const bool exact_half = first == '5' && AllZero(number.fraction, 1);
    if (first > '5' || (first == '5' && !exact_half) || (exact_half && magnitude % 2 == 1))
      ++magnitude;
  }
  if (number.negative) {
    if (magnitude > 2147483648LL) return std::nullopt;
    return static_cast<std::int32_t>(-magnitude);
  }
  if (magnitude > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

}  // namespace

bool IsHorizontalLayout(const std::string& text) {
  return text == "horizontal";
}

std::optional<bool> ParseBoolean(const std::string& text) {
  const std::string word = TrimSpaces(text);
  if (EqualsIgnoringAsciiCase(word, "true")) return true;
  if (EqualsIgnoringAsciiCase(word, "false")) return false;
  const std::optional<Decimal> number = ReadDecimal(word);
  if (!number) return std::nullopt;
  // Any size of number counts: only its being zero matters, not whether it fits 32 bits.
  return !(AllZero(number->whole) && AllZero(number->fraction));
}

Colour ParseColour(const std::string& text) {
  const std::optional<std::int32_t> value = ParseInt32(text);
  return value ? static_cast<Colour>(*value) : 0;
}

std::optional<std::int32_t> ParseInt32(const std::string& text) {
  const std::optional<Decimal> number = ReadDecimal(TrimSpaces(text));
  if (!number) return std::nullopt;
  return RoundToInt32(*number);
}

std::string BooleanText(bool value) {
  return value ? "True" : "False";
}

std::string ColourText(Colour colour) {
  // The stored form is the value taken as a signed 32-bit number. Spelt out, because a plain
  // cast of a value above INT32_MAX is implementation-defined before C++20.
  const std::int64_t wide = colour <= 0x7FFFFFFFu
                                ? static_cast<std::int64_t>(colour)
                                : static_cast<std::int64_t>(colour) - 0x100000000LL;
  return std::to_string(wide);
}

std::string Int32Text(std::int32_t value) {
  return std::to_string(value);
}

}  // namespace querlo
