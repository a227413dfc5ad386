/*
 * Checks that engine lines are added to a link file without disturbing the bytes around them. The
 * expected texts stand in UTF-8, are turned into bytes by an encoder of the test's own and are
 * compared byte for byte with what the writer leaves. Tests on disk go through the fixture, which
 * owns a folder, a link file path, a Windows-1252 code page and a file system that can change the
 * file between two readings. The table of placements calls the in-memory function instead and
 * touches no file.
 */
#include "links/link_writer.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

#include "links/legacy_code_page_iconv.h"
#include "shell_text.h"

namespace querlo::links {
namespace {

// A failing case shows its encoding as a number in the trace, counted from 0 in this order, so 4
// means Cp1252.
enum class Enc { Utf8, Utf8Bom, Utf16Le, Utf16Be, Cp1252 };

// The test's own encoder, apart from the writer's.
std::string Encode(const std::string& text, Enc enc) {
  switch (enc) {
    case Enc::Utf8:
      return text;
    case Enc::Utf8Bom:
      return "\xEF\xBB\xBF" + text;
    case Enc::Utf16Le:
    case Enc::Utf16Be: {
      // Going through code units lets a character beyond U+FFFF become its surrogate pair. Every
      // unit is then split by hand, so the result doesn't depend on the machine's byte order: ö
      // (U+00F6) becomes F6 00 in little endian and 00 F6 in big endian.
      std::u16string units;
      utf8::utf8to16(text.begin(), text.end(), std::back_inserter(units));
      std::string bytes = enc == Enc::Utf16Le ? "\xFF\xFE" : "\xFE\xFF";
      for (const char16_t unit : units) {
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        bytes += enc == Enc::Utf16Le ? lo : hi;
        bytes += enc == Enc::Utf16Le ? hi : lo;
      }
      return bytes;
    }
    case Enc::Cp1252: {
      const iconv_t to = iconv_open("CP1252", "UTF-8");
      // The UTF-8 size is room enough, since a Windows-1252 character takes one byte and its UTF-8
      // form at least one. "Café" needs 4 of its 5 bytes, and the resize below cuts off the one
      // left over.
      std::string out(text.size(), '\0');
      char* in = const_cast<char*>(text.data());
      char* at = &out[0];
      std::size_t in_left = text.size(), out_left = out.size();
      EXPECT_NE(iconv(to, &in, &in_left, &at, &out_left), static_cast<std::size_t>(-1));
      iconv_close(to);
      out.resize(out.size() - out_left);
      return out;
    }
  }
  // No enumerator gets here, as each case above returns; the line gives the function a value on
  // every path.
  return text;
}

using testing_shell::Slurp;

void Put(const std::string& path, const std::string& bytes) {
  // Binary mode keeps CR and LF as given. The stream is a temporary, so it is flushed and closed
  // at the end of this statement and the bytes are on hand for the next reader.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Lines joined by `end`, each ended by it.
std::string Lines(std::initializer_list<const char*> lines, const std::string& end) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + end;
  return text;
}

// A file system that lets a test change the file right after the writer's first reading, as
// an editor saving meanwhile would.
class EditedMeanwhile : public StdFileSystem {
 public:
  // Mutable because the reading that runs it is a const method. While it is empty, the class reads
  // just as its base does.
  mutable std::function<void()> edit;
  ReadResult ReadStamped(const std::string& path, std::uint64_t max_bytes, std::string& bytes,
                         FileStamp& stamp, ReadRoom room) const override {
    const ReadResult read = StdFileSystem::ReadStamped(path, max_bytes, bytes, stamp, room);
    // The hook is emptied before it runs, so one edit happens once and a second reading finds the
    // file settled. The caller still gets the bytes and stamp read before the edit.
    if (edit) std::exchange(edit, nullptr)();
    return read;
  }
};

class LinkWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. Within
    // one process the name repeats, so mkdir succeeds for the next test only because TearDown has
    // removed the folder.
    folder_ = testing::TempDir() + "querlo-writer-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    path_ = folder_ + "/Main.txt";
    cp1252_ = IconvCodePage::Open(1252);
    ASSERT_NE(cp1252_, nullptr);
  }
  void TearDown() override {
    // rmdir takes only an empty folder, so whatever the writer may have left goes first. Removing
    // a path that doesn't exist merely fails, which is ignored.
    for (const std::string& path : {path_, BackupPathOf(path_), TemporaryPathOf(path_)})
      std::remove(path.c_str());
    ::rmdir(folder_.c_str());
  }
  WriteResult Add(const std::vector<NewEngine>& engines) {
    return AddToLinkFile(LinkWriterHost{files_, saver_, *cp1252_}, path_, engines);
  }

  std::string folder_;
  std::string path_;
  std::unique_ptr<IconvCodePage> cp1252_;
  EditedMeanwhile files_;
  PosixFileSaver saver_;
};

// Holds ü and ö so that the added line itself has to be encoded, not just copied; Windows-1252 has
// both.
const char kKino[] = "Kino !kino|||https://kino.example/?q=|1|---Kinoprogramm f\u00FCr K\u00F6ln";

TEST_F(LinkWriter, KeepsEveryByteOfEachEncodingAndLineEnd) {
  struct Case {
    Enc enc;
    const char* end;
    const char* category;
  };
  std::vector<Case> cases;
  for (const Enc enc : {Enc::Utf8, Enc::Utf8Bom, Enc::Utf16Le, Enc::Utf16Be, Enc::Cp1252})
    for (const char* end : {"\r\n", "\r"})
      for (const char* category : {"Films", "Kin\u00F6"}) cases.push_back({enc, end, category});
  for (const Case& c : cases) {
    // For a lone "\r", end[1] is the terminating zero, which tells it from "\r\n".
    SCOPED_TRACE(std::string("encoding ") + std::to_string(static_cast<int>(c.enc)) + ", " +
                 (c.end[1] ? "CR LF" : "CR") + ", " + c.category);
    const std::string e = c.end;
    // A bare LF is part of its line; the blank line of spaces stays as it is.
    const std::string before =
        Lines({"Web", "Finder|||https://find.example/?q=|1|---General\nsearch", "   ", "Films",
               "Caf\u00E9|||https://cafe.example/s?q=|1|---Films and caf\u00E9s"},
              e);
    const bool existing = std::string(c.category) == "Films";
    // In an existing category the line goes right below "Films", above the engine already there. A
    // new category comes last, and the extra line end before it makes the blank line.
    const std::string after =
        existing ? Lines({"Web", "Finder|||https://find.example/?q=|1|---General\nsearch", "   ",
                          "Films", kKino,
                          "Caf\u00E9|||https://cafe.example/s?q=|1|---Films and caf\u00E9s"},
                         e)
                 : before + e + Lines({c.category, kKino}, e);
    Put(path_, Encode(before, c.enc));
    // Two neighbouring cases differ only in category and so start from the same bytes: a backup
    // left by the first would pass the check below even if the second made none.
    std::remove(BackupPathOf(path_).c_str());
    const WriteResult result = Add({{c.category, kKino}});
    EXPECT_TRUE(result.Written()) << result.message;
    EXPECT_EQ(result.categories_added, existing ? 0u : 1u);
    EXPECT_EQ(Slurp(path_), Encode(after, c.enc));
    EXPECT_EQ(Slurp(BackupPathOf(path_)), Encode(before, c.enc));
  }
}

TEST_F(LinkWriter, PlacesManyEnginesAndCategoriesInOneWrite) {
  struct Case {
    const char* note;
    std::string before;
    std::vector<NewEngine> engines;
    std::string after;
  };
  // In the first row the engines arrive mixed: N1 and N2 keep their order though others stand
  // between them, T2 joins T1 under one new "Tools", and "Tools" precedes "Maps" because it is
  // named first. Rows with a bare CR expect the new lines to end in CR too.
  const Case cases[] = {
      {"first in the block, in the order given, and new categories after a blank line each",
       "Web\r\nA|||a?|1|\r\n\r\nNews\r\nB|||b?|1|\r\n",
       {{"News", "N1|||n1?|1|"},
        {"Tools", "T1|||t1?|1|"},
        {"News", "N2|||n2?|1|"},
        {"Web", "W1|||w1?|1|"},
        {"Maps", "M1|||m1?|1|"},
        {"Tools", "T2|||t2?|1|"}},
       "Web\r\nW1|||w1?|1|\r\nA|||a?|1|\r\n\r\nNews\r\nN1|||n1?|1|\r\nN2|||n2?|1|\r\nB|||b?|1|\r\n"
       "\r\nTools\r\nT1|||t1?|1|\r\nT2|||t2?|1|\r\n\r\nMaps\r\nM1|||m1?|1|\r\n"},
      {"the category's line is the last, without a line end: none is added after the engine",
       "Web\r\nA|||a?|1|\r\n\r\nNews",
       {{"News", "N|||n?|1|"}},
       "Web\r\nA|||a?|1|\r\n\r\nNews\r\nN|||n?|1|"},
      {"a last line without a line end gets one before the blank line",
       "Web\rA|||a?|1|",
       {{"Maps", "M|||m?|1|"}},
       "Web\rA|||a?|1|\r\rMaps\rM|||m?|1|\r"},
      {"a file that ends in a blank line gets no second one",
       "Web\r\nA|||a?|1|\r\n\r\n",
       {{"Maps", "M|||m?|1|"}},
       "Web\r\nA|||a?|1|\r\n\r\nMaps\r\nM|||m?|1|\r\n"},
      {"a category's own line, not an engine or a category that holds its text",
       "World News\r\nGoogle News|||g?|1|\r\n\r\nNews\r\nB|||b?|1|\r\n",
       {{"News", "N|||n?|1|"}},
       "World News\r\nGoogle News|||g?|1|\r\n\r\nNews\r\nN|||n?|1|\r\nB|||b?|1|\r\n"},
      {"an empty file: CR LF", "", {{"Maps", "M|||m?|1|"}}, "Maps\r\nM|||m?|1|\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::string written;
    WriteResult result;
    EXPECT_TRUE(AddToLinkBytes(c.before, *cp1252_, c.engines, written, result)) << result.message;
    EXPECT_EQ(written, c.after);
  }
}

TEST_F(LinkWriter, AnEditMadeMeanwhileIsKept) {
  Put(path_, "Web\r\nA|||a?|1|\r\n");
  // Runs after the writer has read the old bytes. A result built on those would lose the "Films"
  // block, so the expected text holds both that block and the new engine.
  files_.edit = [this] { Put(path_, "Films\r\nF|||f?|1|\r\n\r\nWeb\r\nA|||a?|1|\r\n"); };
  const WriteResult result = Add({{"Web", "W|||w?|1|"}});
  EXPECT_TRUE(result.Written()) << result.message;
  EXPECT_EQ(Slurp(path_), "Films\r\nF|||f?|1|\r\n\r\nWeb\r\nW|||w?|1|\r\nA|||a?|1|\r\n");
}

TEST_F(LinkWriter, RefusesAndLeavesTheFileAsItWas) {
  struct Case {
    const char* note;
    std::string before;
    mode_t mode;
    NewEngine engine;
    WriteOutcome outcome;
    const char* says;
  };
  // The single byte E9 before "|" is not valid UTF-8, so the file counts as legacy text and the
  // new line has to fit the code page. In plain ASCII or UTF-8 the Japanese name could be written.
  const std::string cp1252 = Encode("Films\r\nCaf\u00E9|||c?|1|\r\n", Enc::Cp1252);
  const Case cases[] = {
      {"read-only",
       "Web\r\nA|||a?|1|\r\n",
       0444,
       {"Web", "W|||w?|1|"},
       WriteOutcome::NotSaved,
       "The link file is read-only, so nothing was added:"},
      {"a character the code page lacks",
       cp1252,
       0644,
       {"Films", "\u65E5\u672C|||j?|1|"},
       WriteOutcome::CodePage,
       "no character \u201C\u65E5\u201D (U+65E5). Save the link file as UTF-8"},
      {"no engine line",
       "Web\r\n",
       0644,
       {"Web", "just text"},
       WriteOutcome::Refused,
       "This is no engine line"},
      {"a line break in the line",
       "Web\r\n",
       0644,
       {"Web", "W|||w?|1|\r\nX|||x"},
       WriteOutcome::Refused,
       "This is no engine line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Written before the mode is set, since a read-only file could not be opened for writing. The
    // mode restored at the end of the loop lets the next case write here again.
    Put(path_, c.before);
    ::chmod(path_.c_str(), c.mode);
    const WriteResult result = Add({c.engine});
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("The link file is as it was."), std::string::npos);
    EXPECT_EQ(Slurp(path_), c.before);
    // A refusal must leave no traces beside the file either: neither a backup nor a temporary
    // file.
    EXPECT_FALSE(Exists(BackupPathOf(path_)));
    EXPECT_FALSE(Exists(TemporaryPathOf(path_)));
    ::chmod(path_.c_str(), 0644);
  }
}

}  // namespace
}  // namespace querlo::links
