#include "links/link_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "double_byte_cases.h"
#include "link_bar.h"
#include "links/encoding_memo.h"
#include "links/legacy_code_page_iconv.h"
#include "links/link_reader.h"
#include "links/utf8_scan.h"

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

// The encoding found is kept with the file's stamp, and trusted only while the stamp stays the
// same and settled. The file below changes from UTF-8 to Latin-1 between 4 KiB of ASCII at
// each end, where the fingerprint does not look, so a verdict kept shows as the new bytes
// taken for UTF-8 (which only a forged stamp can bring about).
TEST(LinkText, TheEncodingIsLookedForAgainWheneverTheFileMayHaveChanged) {
  const FileStamp settled{20, 1000, true};
  const std::string other_path = "C:\\Links\\Other.txt";
  const std::string ends(links::EncodingMemo::kFingerprintEnd, '\r');
  const std::string latin1 = ends + "Th\xE9|||https://e.example/?q=|1|\r\n" + ends;
  const struct {
    const char* name;
    FileStamp second;
    bool other_file;
    const char* read;
  } cases[] = {
      {"the same settled stamp", settled, false, "Th\xE9"},
      {"another write time", {20, 1001, true}, false, "Th\u00e9"},
      {"another size", {21, 1000, true}, false, "Th\u00e9"},
      {"a stamp not settled", {20, 1000, false}, false, "Th\u00e9"},
      {"another link file with the same stamp", settled, true, "Th\u00e9"},
  };
  for (const auto& c : cases) {
    Bar bar(ends + "Caf\xC3\xA9|||https://e.example/?q=|1|\r\n" + ends);
    bar.files.stamps[testing_bar::kPath] = settled;
    LinkText file;
    ASSERT_EQ(ReadLinkFile(bar.host, file), ReadResult::Done);
    ASSERT_EQ(file.text().substr(ends.size(), 5), "Caf\u00e9") << c.name;

    const std::string path = c.other_file ? other_path : testing_bar::kPath;
    bar.globals.link_file = path;
    bar.files.files[path] = latin1;
    bar.files.stamps[path] = c.second;
    ASSERT_EQ(ReadLinkFile(bar.host, file), ReadResult::Done);
    const std::string_view line = file.text().substr(ends.size());
    EXPECT_EQ(line.substr(0, line.find('|')), c.read) << c.name;
  }
}

// `text` above an engine line, as an editor saves it: "UTF-8", "UTF-8 marked" (with a
// byte-order mark), "UTF-16LE", "UTF-16BE" (both marked) or "CP1252".
std::string Saved(const std::string& encoding, const std::string& text) {
  const std::string lines = text + "\r\nE|||https://e.example/?q=|1|\r\n";
  if (encoding == "UTF-8") return lines;
  if (encoding == "UTF-8 marked") return "\xEF\xBB\xBF" + lines;
  if (encoding == "UTF-16LE") return "\xFF\xFE" + Encode(lines, "UTF-16LE");
  if (encoding == "UTF-16BE") return "\xFE\xFF" + Encode(lines, "UTF-16BE");
  return Encode(lines, encoding.c_str());
}

// A file replaced by another with the same stamp (unzip and cp -p keep the time, and the size
// may well be the same) can begin otherwise, or be the same text in another encoding: an
// encoding remembered is used only where the new bytes keep the fingerprint of the old ones.
// The rows marked long put the text below 8 KiB of ASCII lines, so that the change stands in
// the last 4 KiB alone.
TEST(LinkText, ARememberedEncodingIsUsedOnlyWhileTheBytesKeepTheirFingerprint) {
  const struct {
    const char* name;
    std::string first_encoding, first, second_encoding, second;
    bool long_file = false;
  } cases[] = {
      {"the mark gone", "UTF-8 marked", "Caf\u00e9", "UTF-8", "Zo\u00ebCaf\u00e9"},
      {"the mark gone, legacy text", "UTF-8 marked", "Caf\u00e9", "CP1252", "Th\u00e9 Caf\u00e9"},
      {"a mark added", "UTF-8", "Caf\u00e9", "UTF-8 marked", "Zo\u00eb"},
      {"a mark added to legacy text", "CP1252", "Th\u00e9", "UTF-8 marked", "Caf\u00e9"},
      {"UTF-16 in place of UTF-8", "UTF-8", "Caf\u00e9", "UTF-16LE", "Zo\u00eb"},
      {"UTF-8 in place of UTF-16", "UTF-16BE", "Caf\u00e9", "UTF-8", "Zo\u00eb"},
      {"the other UTF-16", "UTF-16LE", "Caf\u00e9", "UTF-16BE", "Zo\u00eb"},
      {"the mark kept", "UTF-8 marked", "Caf\u00e9", "UTF-8 marked", "Zo\u00eb"},
      // Both unmarked and of the same size: 5 bytes each.
      {"UTF-8 \u2192 1252, same size", "UTF-8", "Caf\u00e9", "CP1252", "Caf\u00e9s"},
      {"1252 \u2192 UTF-8, same size", "CP1252", "Caf\u00e9s", "UTF-8", "Caf\u00e9"},
      {"UTF-8 \u2192 1252 at the end", "UTF-8", "Caf\u00e9", "CP1252", "Caf\u00e9s", true},
      {"1252 \u2192 UTF-8 at the end", "CP1252", "Caf\u00e9s", "UTF-8", "Caf\u00e9", true},
  };
  std::string ascii;
  while (ascii.size() < 2 * links::EncodingMemo::kFingerprintEnd)
    ascii += "Engine|||https://e.example/?q=|1|\r\n";
  for (const auto& c : cases) {
    Bar bar("");
    bar.files.stamps[testing_bar::kPath] = FileStamp{40, 1000, true};
    const std::string before = c.long_file ? ascii : "";
    const auto read = [&](const std::string& encoding, const std::string& text) {
      bar.files.files[testing_bar::kPath] = before + Saved(encoding, text);
      LinkText file;
      EXPECT_EQ(ReadLinkFile(bar.host, file), ReadResult::Done) << c.name;
      const std::string_view line = file.text().substr(before.size());
      return std::string(line.substr(0, line.find('\r')));
    };
    ASSERT_EQ(read(c.first_encoding, c.first), c.first) << c.name;
    EXPECT_EQ(read(c.second_encoding, c.second), c.second) << c.name;
  }
}

// A legacy file is read with room for an eighth more and converted where it was read: it
// grows by nothing, by less than the room (the text then begins later), by about the room, or
// by far more (the conversion counts what is left and moves what it has done).
TEST(LinkText, ALegacyFileReadsRightWhetherItGrowsWithinTheRoomItWasReadWithOrBeyond) {
  const auto cp1252 = CodePage(1252);
  Bar bar("");
  LinkHost host{bar.ui, bar.files, bar.list, bar.label, bar.globals, bar.members, *cp1252};
  for (const int accented : {0, 1, 25, 49, 50, 51, 60, 1000}) {
    std::string utf8;
    for (int line = 0; utf8.size() < 6000; ++line)
      utf8 += std::string(line % 7 == 0 ? "Cat\u00e9gorie " : "Engine|||https://e.example/?q=|1|") +
              (line < accented ? " \u20ac\u20ac\u20ac\u20ac\u20ac \u00e0\u00e0\u00e0\u00e0\u00e0"
                               : " a Zurich E") +
              "\r\n";
    bar.files.files[testing_bar::kPath] = Encode(utf8, "CP1252");
    LinkText file;
    ASSERT_EQ(ReadLinkFile(host, file), ReadResult::Done);
    EXPECT_EQ(file.text(), utf8) << accented << " lines with letters beyond ASCII";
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

// The check takes 32 bytes at a time (and a byte-at-a-time path, 8 at a time over ASCII, for
// the rest): a bad byte must be seen at any offset.
TEST(LinkText, Utf8IsCheckedWhereverTheBadByteStands) {
  const std::string ascii(150, 'a');
  const struct {
    std::string tail;
    bool utf8;
  } cases[] = {
      {"", true},
      {"\u00e9\u20ac\U0001F600", true},
      {"\xC3", false},              // cut off
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xE9t\xE9", false},         // Windows-1252
  };
  for (const auto& c : cases) {
    for (const std::size_t at : {0, 1, 7, 8, 31, 32, 33, 63, 64, 65, 129, 150}) {
      const std::string bytes = ascii.substr(0, at) + c.tail + ascii.substr(at);
      EXPECT_EQ(links::EncodingOf(bytes) == links::TextEncoding::Utf8, c.utf8) << at << c.tail;
    }
  }
}

// Well-formed UTF-8 by the table of byte ranges Unicode gives for it: the second byte's range
// depends on the lead, every later one is 80..BF.
bool WellFormed(const std::string& bytes) {
  const struct {
    unsigned char lead_low, lead_high, second_low, second_high;
    std::size_t length;
  } forms[] = {
      {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4}};
  const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  for (std::size_t i = 0; i < bytes.size();) {
    const auto form = std::find_if(std::begin(forms), std::end(forms), [&](const auto& f) {
      return byte(i) >= f.lead_low && byte(i) <= f.lead_high;
    });
    if (form == std::end(forms) || bytes.size() - i < form->length) return false;
    for (std::size_t k = 1; k < form->length; ++k) {
      const unsigned char low = k == 1 ? form->second_low : 0x80;
      const unsigned char high = k == 1 ? form->second_high : 0xBF;
      if (byte(i + k) < low || byte(i + k) > high) return false;
    }
    i += form->length;
  }
  return true;
}

// Every lead byte beyond ASCII, with second bytes at the edges of the ranges the leads allow
// and later bytes that do or do not continue, judged against the table: standing across the
// first three 32-byte borders, followed by ASCII or cut off at the end of the bytes.
TEST(LinkText, Utf8CheckAgreesWithTheTableOnEveryLeadAcrossBlockBorders) {
  const unsigned char seconds[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                   0xA0, 0xBF, 0xC0, 0xC2, 0xE1, 0xF0};
  const unsigned char laters[] = {0x41, 0x80, 0xBF};
  const std::string ascii(100, 'a');
  int wrong = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (const unsigned char second : seconds) {
      for (const unsigned char third : laters) {
        for (const unsigned char fourth : laters) {
          const std::string character = {static_cast<char>(lead), static_cast<char>(second),
                                         static_cast<char>(third), static_cast<char>(fourth)};
          for (const std::size_t at : {0, 29, 30, 31, 62, 63, 94}) {
            for (std::size_t kept = 1; kept <= 4; ++kept) {
              for (const std::string& after : {std::string(), ascii.substr(0, 40)}) {
                const std::string bytes = ascii.substr(0, at) + character.substr(0, kept) + after;
                const bool expected = WellFormed(bytes);
                if (links::IsUtf8(bytes) == expected &&
                    links::detail::IsUtf8Portable(bytes) == expected)
                  continue;
                ADD_FAILURE() << "bytes " << lead << " " << int{second} << " " << int{third} << " "
                              << int{fourth} << " at " << at << ", " << kept << " kept, then "
                              << after.size() << " ASCII";
                if (++wrong == 20) return;  // enough to see the pattern
              }
            }
          }
        }
      }
    }
  }
}

TEST(IconvCodePage, DoubleByteCharactersDecodeAsWholes) {
  for (const auto& c : testing_cases::kDoubleByteCases)
    EXPECT_EQ(CodePage(static_cast<int>(c.code_page))->ToUtf8(c.bytes), c.text)
        << c.code_page << " " << c.bytes;
}

// Windows-1252 is read through a table of its 256 bytes: each must read as iconv reads it,
// the five it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) too, alone and among others at
// every offset of the table's 16-byte steps over ASCII.
TEST(IconvCodePage, Windows1252ReadsEveryByteAsIconvDoes) {
  const iconv_t converter = iconv_open("UTF-8", "CP1252");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  const auto by_iconv = [converter](unsigned char byte) {
    char in_byte = static_cast<char>(byte), out[8];
    char *in = &in_byte, *at = out;
    std::size_t in_left = 1, out_left = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &in_left, &at, &out_left) == static_cast<std::size_t>(-1))
      return std::string("\uFFFD");
    return std::string(out, static_cast<std::size_t>(at - out));
  };
  const auto cp1252 = CodePage(1252);
  std::string all_bytes, all_text;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text = by_iconv(static_cast<unsigned char>(byte));
    EXPECT_EQ(cp1252->ToUtf8(std::string(1, static_cast<char>(byte))), text) << byte;
    all_bytes += static_cast<char>(byte);
    all_text += text;
  }
  iconv_close(converter);
  for (std::size_t ascii = 0; ascii <= 17; ++ascii) {
    const std::string before(ascii, 'a'), after = "|||" + before;
    EXPECT_EQ(cp1252->ToUtf8(before + all_bytes + after), before + all_text + after) << ascii;
    // As a link file is converted: where it was read, from the back.
    std::string in_place = before + all_bytes + after;
    EXPECT_EQ(cp1252->ToUtf8InPlace(in_place, 0), 0u);
    EXPECT_EQ(in_place, before + all_text + after) << ascii;
  }
}

TEST(IconvCodePage, UnknownCodePagesHaveNoConverter) {
  EXPECT_FALSE(IconvCodePage::Open(0));
  EXPECT_FALSE(IconvCodePage::Open(12345));
}

}  // namespace
}  // namespace querlo
