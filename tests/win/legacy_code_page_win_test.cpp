#include "links/legacy_code_page_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../links/double_byte_cases.h"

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

}  // namespace
}  // namespace querlo
