#include "links/link_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <memory>
#include <string>
#include <vector>

#include "link_bar.h"
#include "links/legacy_code_page_iconv.h"
#include "links/link_reader.h"

namespace querlo {
namespace {

using testing_bar::Bar;
using Items = std::vector<std::string>;

// The test's own encoder, to write the same text in each encoding an editor may choose.
std::string Encode(const std::string& utf8, const char* encoding) {
  const iconv_t converter = iconv_open(encoding, "UTF-8");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << encoding;
  std::string out(utf8.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size(), out_left = out.size();
  char* at = &out[0];
  EXPECT_NE(iconv(converter, &in, &in_left, &at, &out_left), static_cast<std::size_t>(-1));
  iconv_close(converter);
  out.resize(out.size() - out_left);
  return out;
}

std::unique_ptr<IconvCodePage> CodePage(int number) {
  auto code_page = IconvCodePage::Open(number);
  EXPECT_TRUE(code_page) << number;
  return code_page;
}

struct Listing {
  Items categories, engines, descriptions;
  std::string url_template;
};

// Lists the categories, opens the first one and looks its first engine up, as the bar does.
Listing Read(const std::string& bytes, const LegacyCodePage& legacy) {
  Bar bar(bytes);
  LinkHost host{bar.ui, bar.files, bar.list, bar.label, bar.globals, bar.members, legacy};
  Listing listing;
  LoadCategories(host);
  listing.categories = bar.list.items;
  bar.list.selected = 1;
  LoadEngines(host);
  listing.engines = bar.list.items;
  for (std::size_t i = 0; i < bar.members.descriptions.size(); ++i)
    listing.descriptions.push_back(bar.members.descriptions[i]);
  listing.url_template = LookupTemplate(host, 1).value_or("(none)");
  EXPECT_TRUE(bar.ui.messages.empty());
  return listing;
}

const char* const kLinks =
    "W\u00f6rterb\u00fccher\r\n"
    "Duden|||https://d.example/?q=|1|&l=\u00e4---Rechtschreibung \u2013 \u20ac\r\n"
    "Larousse|||https://l.example/?q=|1|---Fran\u00e7ais\r\n";

TEST(LinkText, TheSameFileReadsAlikeInEveryEncodingAnEditorSaves) {
  const auto cp1252 = CodePage(1252);
  const Listing expected{{"Querlo Home Page", "W\u00f6rterb\u00fccher"},
                         {"UP TO CATEGORIES", "Duden", "Larousse"},
                         {"", "Rechtschreibung \u2013 \u20ac", "Fran\u00e7ais", ""},
                         "https://d.example/?q=|1|&l=\u00e4"};
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-8", kLinks},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + std::string(kLinks)},
      {"UTF-16 LE with a byte-order mark", "\xFF\xFE" + Encode(kLinks, "UTF-16LE")},
      {"UTF-16 BE with a byte-order mark", "\xFE\xFF" + Encode(kLinks, "UTF-16BE")},
      {"Windows-1252",
       "W\xF6rterb\xFC"
       "cher\r\n"
       "Duden|||https://d.example/?q=|1|&l=\xE4---Rechtschreibung \x96 \x80\r\n"
       "Larousse|||https://l.example/?q=|1|---Fran\xE7"
       "ais\r\n"},
  };
  for (const auto& c : cases) {
    const Listing got = Read(c.bytes, *cp1252);
    EXPECT_EQ(got.categories, expected.categories) << c.name;
    EXPECT_EQ(got.engines, expected.engines) << c.name;
    EXPECT_EQ(got.descriptions, expected.descriptions) << c.name;
    EXPECT_EQ(got.url_template, expected.url_template) << c.name;
  }
}

// In Shift-JIS the second byte of 竹, 芸 and 掛 is 0x7C, the byte of "|": read as bytes, the
// engine lines would split inside the kanji.
TEST(LinkText, ShiftJisKanjiWithABarInTheirTrailByteKeepTheirEngineLines) {
  const std::string links = Encode(
      "\u8f9e\u66f8\r\n"
      "\u7af9|||https://j.example/?q=|1|---\u639b\u3051\u8868\r\n"
      "\u82b8\u80fd|||https://g.example/?q=|1|---\u82b8\r\n",
      "CP932");
  ASSERT_NE(links.find("\x92|||"), std::string::npos);  // the fault the test is about
  const Listing got = Read(links, *CodePage(932));
  EXPECT_EQ(got.categories, (Items{"Querlo Home Page", "\u8f9e\u66f8"}));
  EXPECT_EQ(got.engines, (Items{"UP TO CATEGORIES", "\u7af9", "\u82b8\u80fd"}));
  EXPECT_EQ(got.descriptions, (Items{"", "\u639b\u3051\u8868", "\u82b8", ""}));
  EXPECT_EQ(got.url_template, "https://j.example/?q=|1|");
}

// Nothing that fails to decode crashes or vanishes: it shows as U+FFFD, and the rest reads.
TEST(LinkText, BytesThatDoNotDecodeShowTheReplacementCharacter) {
  const auto cp1252 = CodePage(1252);
  const std::string r = "\uFFFD";
  const struct {
    const char* name;
    std::string bytes, text;
  } cases[] = {
      {"empty file", "", ""},
      {"a byte-order mark alone", "\xEF\xBB\xBF", ""},
      {"ASCII", "a|||b\r\n", "a|||b\r\n"},
      {"UTF-8 with a mark and a broken byte",
       "\xEF\xBB\xBF"
       "a\xFF"
       "b",
       "a" + r + "b"},
      {"UTF-16 LE with an odd last byte",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       "a" + r},
      {"UTF-16 LE with a lone surrogate",
       std::string("\xFF\xFE"
                   "a\0\x00\xD8"
                   "b\0",
                   8),
       "a" + r + "b"},
      {"UTF-16 BE with a surrogate pair", std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6), "\U0001F600"},
      {"Windows-1252 with a byte it leaves undefined", "\xE4\x81x", "\u00e4" + r + "x"},
  };
  for (const auto& c : cases) {
    std::string text = c.bytes;
    links::DecodeLinkText(text, *cp1252);
    EXPECT_EQ(text, c.text) << c.name;
  }
  std::string cut_off = "\x82";  // a Shift-JIS lead byte at the very end
  links::DecodeLinkText(cut_off, *CodePage(932));
  EXPECT_EQ(cut_off, r);
}

// Where the program's texts are not UTF-8 (an older Windows), the file is read as it stands.
TEST(LinkText, BytesStayAsTheyAreWhereTextsAreNotUtf8) {
  struct AnsiSystem : fakes::Latin1CodePage {
    bool TextsAreUtf8() const override { return false; }
  } ansi;
  for (const std::string bytes : {"W\xF6rter|||x\r\n",
                                  "\xEF\xBB\xBF"
                                  "a",
                                  "\xFF\xFE"
                                  "a"}) {
    std::string text = bytes;
    links::DecodeLinkText(text, ansi);
    EXPECT_EQ(text, bytes);
  }
}

TEST(LinkText, LegacyIsNeitherUtf8NorMarkedUtf16) {
  const struct {
    std::string bytes;
    bool legacy;
  } cases[] = {
      {"plain ASCII", false}, {"caf\xC3\xA9", false},
      {"caf\xE9", true},      {std::string("\xFF\xFEW\0e\0", 6), false},
      {"\xFE\xFF\0W", false}, {"\xEF\xBB\xBFWeb", false},
      {"\xC3", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(links::EncodingOf(c.bytes) == links::TextEncoding::Legacy, c.legacy) << c.bytes;
}

TEST(IconvCodePage, UnknownCodePagesHaveNoConverter) {
  EXPECT_FALSE(IconvCodePage::Open(0));
  EXPECT_FALSE(IconvCodePage::Open(12345));
}

}  // namespace
}  // namespace querlo
