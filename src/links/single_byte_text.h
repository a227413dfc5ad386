// Legacy text in a code page of one byte for each character, through a table of each byte's
// UTF-8: a link file in Windows-1252 then costs about as much to read as one in UTF-8, where a
// general converter (iconv, MultiByteToWideChar) takes a character at a time and many times
// longer. The double-byte code pages stay with the general converters.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace querlo::links {

class SingleByteText {
 public:
  // A byte that a code page leaves undefined reads as the platform's own converter reads it
  // (iconv as U+FFFD, Windows as a C1 control), so that a file reads as it did before:
  // `as_converted` gives that byte's UTF-8.
  using Converter = std::function<std::string(unsigned char)>;

  // Windows-1252, Western European: what most link files written before UTF-8 are in.
  static constexpr unsigned kWindows1252 = 1252;
  static SingleByteText Windows1252(const Converter& as_converted);

  std::string ToUtf8(std::string_view bytes) const;
  // The same, where the bytes stand: `text` grows once by what its characters beyond ASCII add,
  // so a file read into a buffer with room to spare is converted without a second one.
  void ToUtf8InPlace(std::string& text) const;

 private:
  struct Character {
    unsigned char size;
    char utf8[3];
  };
  explicit SingleByteText(const std::array<char16_t, 128>& high, const Converter& as_converted);
  // How many bytes longer `bytes` are in UTF-8.
  std::size_t Growth(std::string_view bytes) const;
  // Converts the first `size` bytes of `text`, which has room for their UTF-8, from the back.
  void ConvertFromBack(char* text, std::size_t size, std::size_t grown) const;
  std::array<Character, 256> table_{};
};

}  // namespace querlo::links
