#include "links/legacy_code_page_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../links/double_byte_cases.h"
#include "platform/wide_text_win.h"

namespace querlo {
namespace {

// The manifest makes the process's own code page UTF-8; the legacy code page must still be
// the locale's, or "ANSI" link files would be read as UTF-8.
TEST(Win32CodePage, LegacyCodePageIsTheLocalesNotTheProcesss) {
  EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
  EXPECT_TRUE(Win32CodePage(1252).TextsAreUtf8());
  const unsigned legacy = Win32CodePage::SystemLegacyNumber();
  EXPECT_NE(legacy, static_cast<unsigned>(CP_UTF8));
  EXPECT_TRUE(IsValidCodePage(legacy)) << legacy;
}

TEST(Win32CodePage, ConvertsAndReplacesWhatDoesNotDecode) {
  const std::string r = "\uFFFD";
  const struct {
    unsigned code_page;
    std::string bytes, text;
  } cases[] = {
      {1252, "", ""},
      {1252, "W\xF6rter \x80 \x96", "W\u00f6rter \u20ac \u2013"},
      {1251, "\xD1\xEB\xEE\xE2\xE0", "\u0421\u043b\u043e\u0432\u0430"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Win32CodePage(c.code_page).ToUtf8(c.bytes), c.text) << c.code_page << " " << c.bytes;
  for (const auto& c : testing_cases::kDoubleByteCases)
    EXPECT_EQ(Win32CodePage(c.code_page).ToUtf8(c.bytes), c.text) << c.code_page << " " << c.bytes;
}

// A line added to a legacy link file: what the code page holds, or the first character it
// lacks, never a look-alike ("\u0141" is no "L").
TEST(Win32CodePage, WritesTextBackOrNamesTheCharacterItLacks) {
  const struct {
    unsigned code_page;
    std::string text, bytes, missing;
  } cases[] = {
      {1252, "K\u00F6ln \u20AC", "K\xF6ln \x80", ""},
      {1252, "\u0141\u00F3d\u017A", "", "\u0141"},
      {1252, "ok \U0001F600", "", "\U0001F600"},
      {932, "\u65E5\u672C", "\x93\xFA\x96\x7B", ""},
  };
  for (const auto& c : cases) {
    std::string missing;
    const auto bytes = Win32CodePage(c.code_page).FromUtf8(c.text, missing);
    EXPECT_EQ(bytes.value_or(""), c.bytes) << c.code_page << " " << c.text;
    EXPECT_EQ(missing, c.missing) << c.code_page << " " << c.text;
  }
}

// Windows-1252 is read through a table of its 256 bytes: each must read as Windows itself
// reads it, the five it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) too, alone and among
// others at every offset of the table's 16-byte steps over ASCII, and converted in place.
TEST(Win32CodePage, Windows1252ReadsEveryByteAsWindowsDoes) {
  const auto by_windows = [](unsigned char byte) {
    const char in = static_cast<char>(byte);
    wchar_t wide[4];
    const int length = MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, &in, 1, wide, 4);
    return length > 0 ? Utf8FromWide(std::wstring_view(wide, static_cast<std::size_t>(length)))
                      : std::string("\uFFFD");
  };
  const Win32CodePage cp1252(1252);
  std::string all_bytes, all_text;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text = by_windows(static_cast<unsigned char>(byte));
    EXPECT_EQ(cp1252.ToUtf8(std::string(1, static_cast<char>(byte))), text) << byte;
    all_bytes += static_cast<char>(byte);
    all_text += text;
  }
  for (std::size_t ascii = 0; ascii <= 17; ++ascii) {
    const std::string before(ascii, 'a'), after = "|||" + before;
    EXPECT_EQ(cp1252.ToUtf8(before + all_bytes + after), before + all_text + after) << ascii;
  }
  // Where a link file is read: in place, by the size it was guessed to grow to, right or not.
  for (const int times : {1, 9}) {
    std::string bytes(40, 'a'), text(40, 'a');
    for (int i = 0; i < times; ++i) {
      bytes += all_bytes + std::string(static_cast<std::size_t>(i * 7), 'b');
      text += all_text + std::string(static_cast<std::size_t>(i * 7), 'b');
    }
    for (const std::size_t guess :
         {std::size_t{0}, text.size(), text.size() - 1, bytes.size(), text.size() + 100}) {
      std::string in_place = bytes;
      const std::size_t start = cp1252.ToUtf8InPlace(in_place, guess);
      EXPECT_EQ(in_place.substr(start), text) << times << " times, guessed " << guess;
    }
  }
}

}  // namespace
}  // namespace querlo
