// Legacy text in a code page of one byte for each character, through a table of each byte's
// UTF-8: converting a link file in Windows-1252 then costs about as much as copying it, where a
// general converter (iconv, MultiByteToWideChar) takes a character at a time and many times
// longer. The double-byte code pages stay with the general converters.
#pragma once

#include <array>
#include <cstdint>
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
  // The same, where the bytes stand, and where the UTF-8 begins in `text`: it grows once by what
  // its characters beyond ASCII add, so a file read into a buffer with room to spare is
  // converted without a second one. Where `guessed_size` is a size the text could grow to, the
  // conversion goes by it instead of counting first (a pass over the whole text), and the
  // UTF-8 begins as much later as the guess was too large; a guess too small costs a move of
  // the text, never a wrong byte.
  std::size_t ToUtf8InPlace(std::string& text, std::size_t guessed_size = 0) const;

 private:
  // A character's UTF-8 at the end of four bytes: where there is room, it is written as all
  // four, ending where it ends, with no loop over its length.
  struct Character {
    char ending[4];
    std::uint32_t size;  // a word, so that an entry is eight bytes: a shift finds it
    const char* utf8() const { return ending + sizeof ending - size; }
  };
  // How far a conversion from the back got: the first `unread` bytes are still as they were
  // read, and the UTF-8 of the rest begins at `written`.
  struct Progress {
    std::size_t unread;
    std::size_t written;
  };
  explicit SingleByteText(const std::array<char16_t, 128>& high, const Converter& as_converted);
  // How many bytes longer `bytes` are in UTF-8.
  std::size_t Growth(std::string_view bytes) const;
  // Converts `text`, guessed to grow to `grown` bytes, where it stands; returns where it begins.
  std::size_t ConvertGuessed(std::string& text, std::size_t grown) const;
  // Converts the first `size` bytes of `text`, which has room for `grown` bytes, from the back,
  // until what is still to be read would be written over: it stops there where `grown` was
  // guessed too small.
  Progress ConvertFromBack(char* text, std::size_t size, std::size_t grown) const;
  // The part of ConvertFromBack that takes 32 bytes at a time (where there is SSE2), from `in`
  // and `out` on, while the two lie far enough apart; leaves them where it stopped.
  void ConvertBlocks(const char* text, const char*& in, char*& out) const;
  // Writes the character of the byte just before `in`, ending at `out`, and steps both back;
  // false, with nothing done, where it would reach the bytes still to be read before it.
  bool PutBack(const char*& in, char*& out) const;
  std::array<Character, 256> table_{};
};

}  // namespace querlo::links
