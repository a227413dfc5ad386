/*
 * Runs the link file reader against a bar made of fakes, which record list entries, label texts,
 * cursor changes, clicks and messages. LoadCategories fills the list, LoadEngines replaces it with
 * the engines of the selected category and remembers that category's line number, and
 * LookupTemplate counts from that line to the chosen engine. The file is read afresh for each of
 * these steps, so tests change, remove or block it between calls to see what state is left behind.
 */
#include "links/link_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "link_bar.h"

namespace querlo {
namespace {

using fakes::Message;
using testing_bar::Bar;
using testing_bar::Fixture;
using testing_bar::kPath;
using Items = std::vector<std::string>;

// Goes on searching after the inserted text, so a replacement that contains the sought text is not
// replaced again. The sought text must not be empty: an empty one is found at every position and
// the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Expects exactly one message since the last clear, so a test that checks several in a row empties
// bar.ui.messages in between. A failed ASSERT leaves only this helper; the calling test goes on.
void ExpectMessage(const Bar& bar, MsgIcon icon, const std::string& title,
                   const std::string& text) {
  ASSERT_EQ(bar.ui.messages.size(), 1u);
  const Message& m = bar.ui.messages[0];
  EXPECT_EQ(m.icon, icon);
  EXPECT_EQ(m.buttons, MsgButtons::Ok);
  EXPECT_EQ(m.title, title);
  EXPECT_EQ(m.text, text);
}

TEST(LoadCategories, ListsTheElevenLineExample) {
  Bar bar(Fixture("eleven.txt"));
  EXPECT_TRUE(LoadCategories(bar.host));
  EXPECT_EQ(bar.list.items, (Items{"Querlo Home Page", "Web", "World News", "News"}));
  EXPECT_EQ(bar.list.selected, 0);
  // Four items and one spare entry: the array is always one longer than the list just loaded.
  EXPECT_EQ(bar.members.descriptions, (Items{"Click GO", "", "", "", ""}));
  // Selecting entry 0 raises a click, and the flag must be set at that moment so that the click is
  // not taken for the user's choice; afterwards it is down again.
  EXPECT_EQ(bar.suppressed_at_click, std::vector<bool>{true});
  EXPECT_FALSE(bar.globals.suppress_click);
  EXPECT_EQ(bar.ui.cursor, (std::vector<bool>{true, false}));
  EXPECT_TRUE(bar.ui.messages.empty());
  EXPECT_TRUE(bar.label.shown.empty());
  EXPECT_EQ(bar.files.reads, 1);
}

TEST(LoadEngines, OpensEachCategoryOfTheElevenLineExample) {
  struct Case {
    int index;
    int header;
    Items items;
    Items descriptions;
  };
  const Case cases[] = {
      {1,
       1,
       {"UP TO CATEGORIES", "Finder", "Lister"},
       {"", "General search", "Listing search", ""}},
      {2, 5, {"UP TO CATEGORIES", "Wire", "Daily", "Late"}, {"", "News wire", "", "", ""}},
      // 'News' opens its own line 10, not line 5, 'World News', which also holds the text.
      {3, 10, {"UP TO CATEGORIES", "Paper"}, {"", "Paper", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Bar bar(Fixture("eleven.txt"));
    // Gives the label a text first, so that the load has something to empty.
    bar.label.text = "Click GO";
    bar.Open(c.index);
    EXPECT_EQ(bar.list.items, c.items);
    EXPECT_EQ(bar.list.selected, 0);
    EXPECT_EQ(bar.members.category_line, c.header);
    EXPECT_EQ(bar.members.descriptions, c.descriptions);
    EXPECT_EQ(bar.label.shown, (Items{"", ""}));  // emptied, then entry 0
    EXPECT_EQ(bar.suppressed_at_click, (std::vector<bool>{true, true}));
    EXPECT_FALSE(bar.globals.suppress_click);
    EXPECT_EQ(bar.ui.pumps, 1);
    EXPECT_EQ(bar.files.reads, 3);  // categories, engines, descriptions: each afresh
    EXPECT_TRUE(bar.ui.messages.empty());
  }
}

TEST(LookupTemplate, CutsTheTemplateOfTheSelectedEngine) {
  Bar bar(Fixture("eleven.txt"));
  bar.Open(1);
  EXPECT_EQ(LookupTemplate(bar.host, 2), "list?k=|1|&n=|2|");
  EXPECT_EQ(LookupTemplate(bar.host, 1), "find?q=|1|");
  bar.Open(2);
  EXPECT_EQ(LookupTemplate(bar.host, 2), "daily?d=|1|");
  EXPECT_TRUE(bar.ui.messages.empty());
}

// The same file with other line ends: lone CRs read alike; bare LFs make one line.
TEST(LinkReader, LineEndings) {
  const std::string crlf = Fixture("eleven.txt");
  // The second variant cuts the last two bytes of the file; the listing, the descriptions and the
  // template must come out the same.
  for (const std::string& bytes : {Replace(crlf, "\r\n", "\r"), crlf.substr(0, crlf.size() - 2)}) {
    Bar bar(bytes);
    bar.Open(2);
    EXPECT_EQ(bar.list.items, (Items{"UP TO CATEGORIES", "Wire", "Daily", "Late"}));
    EXPECT_EQ(bar.members.descriptions, (Items{"", "News wire", "", "", ""}));
    EXPECT_EQ(LookupTemplate(bar.host, 3), "late?l=|1|");
  }
  // Without a CR the whole file is one line. It holds "|||", so the file passes as a link file,
  // but for the same reason that line is no category.
  Bar lf(Replace(crlf, "\r\n", "\n"));
  LoadCategories(lf.host);
  EXPECT_EQ(lf.list.items, Items{"Querlo Home Page"});  // valid, but no category line
  EXPECT_EQ(lf.list.selected, 0);
  EXPECT_TRUE(lf.ui.messages.empty());
}

TEST(LinkReader, CategoryLinesTrimmingAndBlocks) {
  Bar bar(
      "  Spaced Out  \r\n |||a---A\r\n   \r\n\t\r\nx "
      "|||b\r\n\r\nlate|||c---News\r\nnews\r\n|||d---D\r\n");
  LoadCategories(bar.host);
  EXPECT_EQ(bar.list.items, (Items{"Querlo Home Page", "Spaced Out", "\t", "news"}));
  bar.list.selected = 1;
  LoadEngines(bar.host);
  EXPECT_EQ(bar.members.category_line, 1);
  EXPECT_EQ(bar.list.items, (Items{"UP TO CATEGORIES", " "}));  // blanks before "|||" stay
  EXPECT_EQ(bar.members.descriptions, (Items{"", "A", ""}));
  bar.Open(2);  // the tab: engine lines after a blank line are never listed
  EXPECT_EQ(bar.members.category_line, 4);
  EXPECT_EQ(bar.list.items, (Items{"UP TO CATEGORIES", "x "}));
  bar.Open(3);  // case-sensitive: 'News' in line 7 does not count
  EXPECT_EQ(bar.members.category_line, 8);
  EXPECT_EQ(bar.list.items, (Items{"UP TO CATEGORIES", ""}));
  EXPECT_EQ(bar.members.descriptions, (Items{"", "D", ""}));
}

TEST(LoadEngines, DescriptionsFollowTheirOwnRule) {
  // The reading runs past the block while lines hold "---": the spare last entry takes the
  // line after the block, and what has no entry at all is dropped.
  Bar bar("Cat\r\nA|||a---one\r\nB|||b---two\r\nnot an engine --- three\r\n--- four\r\n");
  bar.Open(1);
  EXPECT_EQ(bar.list.items, (Items{"UP TO CATEGORIES", "A", "B"}));
  EXPECT_EQ(bar.members.descriptions, (Items{"", "one", "two", " three"}));
}

TEST(LoadEngines, SizesDescriptionsOnlyAfterThePump) {
  Bar bar(Fixture("eleven.txt"));
  LoadCategories(bar.host);
  std::vector<std::size_t> sizes;
  // Set only after LoadCategories, so that load's own click is not recorded. The hook also lowers
  // suppress_click, which is the state expected after a load.
  bar.list.on_click = [&] {
    sizes.push_back(bar.members.descriptions.size());
    bar.globals.suppress_click = false;
  };
  bar.ui.on_pump = [&] { sizes.push_back(bar.members.descriptions.size()); };
  bar.list.selected = 1;
  LoadEngines(bar.host);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 5}));  // still the category list's array
  EXPECT_EQ(bar.members.descriptions.size(), 4u);      // three items, one more entry
}

TEST(LinkReader, MissingFile) {
  Bar bar(Fixture("eleven.txt"));
  bar.Open(1);
  const Items engines = bar.list.items;
  bar.files.files.clear();
  // Earlier cursor changes are dropped, so the list stays empty only if the failed load never
  // touches the cursor.
  bar.ui.cursor.clear();
  bar.label.text = "General search";
  bar.list.selected = 1;

  LoadEngines(bar.host);  // changes nothing at all
  ExpectMessage(bar, MsgIcon::Stop, "Error!", "Database Link File does not exist");
  EXPECT_EQ(bar.list.items, engines);
  EXPECT_EQ(bar.list.selected, 1);
  EXPECT_EQ(bar.label.text, "General search");
  EXPECT_TRUE(bar.ui.cursor.empty());
  EXPECT_EQ(bar.members.descriptions, (Items{"", "General search", "Listing search", ""}));

  bar.ui.messages.clear();
  // A missing file still returns true, unlike one that exists but cannot be read, which returns
  // false. The list is reset to its first entry with nothing selected, while the old descriptions
  // stay.
  EXPECT_TRUE(LoadCategories(bar.host));
  ExpectMessage(bar, MsgIcon::Stop, "Error!", "Database Link File does not exist");
  EXPECT_EQ(bar.list.items, Items{"Querlo Home Page"});
  EXPECT_EQ(bar.list.selected, -1);
  EXPECT_EQ(bar.members.descriptions, (Items{"", "General search", "Listing search", ""}));
  EXPECT_EQ(bar.ui.cursor, (std::vector<bool>{true, false}));

  bar.ui.messages.clear();
  EXPECT_EQ(LookupTemplate(bar.host, 1), std::nullopt);
  ExpectMessage(bar, MsgIcon::Stop, "Error!", "Database Link File does not exist");
}

// The fake file system does hold a file under this name, so the existence check passes and the
// blank name is what gets reported. The title is "Error" here, without the exclamation mark used
// for a missing file.
TEST(LinkReader, BlankPathThatExists) {
  Bar bar("");
  bar.globals.link_file = "   ";
  bar.files.files["   "] = Fixture("eleven.txt");
  EXPECT_TRUE(CheckLinkFile(bar.host));
  ExpectMessage(bar, MsgIcon::Stop, "Error", "Missing Link File");
}

// An empty file and one with only category and blank lines are treated alike, since it takes an
// engine line to pass as a link file. The descriptions are still replaced, with one entry for the
// single item and one spare, but nothing is selected and so no click is raised.
TEST(LoadCategories, FileWithoutEngineLines) {
  for (const std::string& bytes : {std::string(), std::string("Web\r\n\r\nNews\r\n  \r\n")}) {
    Bar bar(bytes);
    bar.members.descriptions = {"old", "old", "old", "old"};
    EXPECT_TRUE(LoadCategories(bar.host));
    ExpectMessage(bar, MsgIcon::Exclamation, "Querlo",
                  "C:\\Links\\Main.txt does not appear to be a Querlo link file");
    EXPECT_EQ(bar.list.items, Items{"Querlo Home Page"});
    EXPECT_EQ(bar.list.selected, -1);
    EXPECT_EQ(bar.members.descriptions, (Items{"Click GO", ""}));
    EXPECT_TRUE(bar.suppressed_at_click.empty());
    EXPECT_EQ(bar.ui.cursor, (std::vector<bool>{true, false}));
  }
}

TEST(LinkReader, UnreadableFileFailsQuietly) {
  Bar bar(Fixture("eleven.txt"));
  bar.Open(1);
  bar.files.unreadable[kPath] = true;
  bar.ui.cursor.clear();
  bar.list.selected = 1;
  const int header = bar.members.category_line;

  // The list and the label are already cleared when the reading fails, but the category line and
  // the descriptions keep their old values. The cursor must be switched back on this path too, and
  // events are not pumped.
  EXPECT_FALSE(LoadEngines(bar.host));
  EXPECT_EQ(bar.list.items, Items{"UP TO CATEGORIES"});
  EXPECT_EQ(bar.list.selected, -1);
  EXPECT_EQ(bar.label.text, "");
  EXPECT_EQ(bar.members.category_line, header);
  EXPECT_EQ(bar.members.descriptions, (Items{"", "General search", "Listing search", ""}));
  EXPECT_EQ(bar.ui.cursor, (std::vector<bool>{true, false}));
  EXPECT_EQ(bar.ui.pumps, 1);  // only the first opening's

  bar.ui.cursor.clear();
  EXPECT_FALSE(LoadCategories(bar.host));
  EXPECT_EQ(bar.list.items, Items{"Querlo Home Page"});
  EXPECT_EQ(bar.list.selected, -1);
  EXPECT_EQ(bar.members.descriptions, (Items{"", "General search", "Listing search", ""}));
  EXPECT_EQ(bar.ui.cursor, (std::vector<bool>{true, false}));
  EXPECT_TRUE(bar.ui.messages.empty());

  // The two loads fail without a message, but a lookup reports the failure, since it has no
  // template to return.
  EXPECT_EQ(LookupTemplate(bar.host, 1), std::nullopt);
  ExpectMessage(bar, MsgIcon::Exclamation, "Querlo", "The link file could not be read.");
}

TEST(LoadEngines, DescriptionsReadingFailsWithoutStoppingTheLoad) {
  Bar bar(Fixture("eleven.txt"));
  LoadCategories(bar.host);
  std::vector<bool> cursor_at_pump;
  // The pump runs between the reading of the engines and the reading of the descriptions, so
  // blocking the file here makes only the second one fail. The engines stay listed, and the array
  // has its new size with empty texts.
  bar.ui.on_pump = [&] {
    cursor_at_pump = bar.ui.cursor;
    bar.files.unreadable[kPath] = true;
  };
  bar.ui.cursor.clear();
  bar.list.selected = 1;
  EXPECT_TRUE(LoadEngines(bar.host));
  EXPECT_EQ(cursor_at_pump, (std::vector<bool>{true, false}));  // off before events run
  EXPECT_EQ(bar.list.items, (Items{"UP TO CATEGORIES", "Finder", "Lister"}));
  EXPECT_EQ(bar.members.descriptions, (Items{"", "", "", ""}));
  EXPECT_EQ(bar.label.shown, (Items{"", ""}));
  EXPECT_TRUE(bar.ui.messages.empty());
}

TEST(LookupTemplate, LinesThatAreNoEngineLine) {
  Bar bar(Fixture("eleven.txt"));
  bar.Open(2);
  // Edited after the listing: line 5 + 2 is now a remark.
  bar.files.files[kPath] = Replace(Fixture("eleven.txt"), "Daily|||daily?d=|1|", "gone daily");
  EXPECT_EQ(LookupTemplate(bar.host, 2), std::nullopt);
  ExpectMessage(bar, MsgIcon::Information, "Querlo",
                "Not formatted as a proper link.\r\ngone daily");

  // Index -1 reads the header line itself; with no category opened yet, no line at all.
  bar.ui.messages.clear();
  EXPECT_EQ(LookupTemplate(bar.host, -1), std::nullopt);
  ExpectMessage(bar, MsgIcon::Information, "Querlo",
                "Not formatted as a proper link.\r\nWorld News");
  Bar fresh(Fixture("eleven.txt"));
  EXPECT_EQ(LookupTemplate(fresh.host, -1), std::nullopt);
  ExpectMessage(fresh, MsgIcon::Information, "Querlo", "Not formatted as a proper link.\r\n");

  Bar header_engine("Finder|||find?q=|1|\r\nLister|||list?q=|1|\r\n");
  header_engine.members.category_line = 1;
  EXPECT_EQ(LookupTemplate(header_engine.host, -1), "find?q=|1|");
}

TEST(LookupTemplate, FileShortenedAfterTheListing) {
  Bar bar(Fixture("eleven.txt"));
  bar.Open(2);
  bar.files.files[kPath] = "World News\r\nWire|||wire?s=|1|\r\n";
  EXPECT_EQ(LookupTemplate(bar.host, 3), std::nullopt);
  ExpectMessage(bar, MsgIcon::Exclamation, "Querlo",
                "The link file has no line for this engine any more; it may have been changed. "
                "Please choose the category again.");
}

// Beyond 32,767 lines: line numbers and list indexes do not wrap, and a category whose line
// lies further down lists its engines and builds from them like any other.
TEST(LinkReader, FilesBeyondSixteenBitLineNumbers) {
  std::string bytes;
  for (int line = 1; line < 32767; ++line)
    bytes += line % 2 ? "Cat " + std::to_string(line) + "\r\n" : "e|||x\r\n";
  bytes +=
      "Edge\r\nOne|||one?q=|1|---1\r\nTwo|||two?q=|1|---2\r\n\r\nBeyond\r\nB|||b?q=|1|---3\r\n";
  Bar bar(bytes);
  LoadCategories(bar.host);
  ASSERT_EQ(bar.list.Count(), 1 + 16383 + 2);
  EXPECT_EQ(bar.list.items.back(), "Beyond");

  // Entry 0 is the home page and entries 1 to 16,383 are the numbered categories, so Edge is entry
  // 16,384 and Beyond the one after it. Open loads the categories again first, so these positions
  // stay valid for the second call.
  const int edge = bar.list.Count() - 2;
  bar.Open(edge);
  EXPECT_EQ(bar.members.category_line, 32767);
  EXPECT_EQ(bar.list.items, (Items{"UP TO CATEGORIES", "One", "Two"}));
  EXPECT_EQ(bar.members.descriptions, (Items{"", "1", "2", ""}));
  EXPECT_EQ(LookupTemplate(bar.host, 2), "two?q=|1|");  // line 32769

  bar.Open(edge + 1);
  EXPECT_EQ(bar.members.category_line, 32771);
  EXPECT_EQ(bar.list.items, (Items{"UP TO CATEGORIES", "B"}));
  EXPECT_EQ(bar.members.descriptions, (Items{"", "3", ""}));
  EXPECT_EQ(LookupTemplate(bar.host, 1), "b?q=|1|");
  EXPECT_TRUE(bar.ui.messages.empty());
}

// A file over the size limit is not read at all, and every reading says why, where an
// unreadable file passes in silence.
TEST(LinkReader, FileOverTheSizeLimit) {
  const std::string too_large =
      "The link file could not be read.\r\n"
      "It is larger than 64 MiB (67,108,864 bytes), the most a link file may hold.";
  std::string bytes = "Web\r\nA|||a?q=|1|\r\n";
  // Pads the file to exactly the limit. The spaces follow a finished line and so form one blank
  // line, which ends the block and adds no entry.
  bytes.resize(kMaxLinkFileBytes, ' ');
  Bar bar(bytes);
  bar.Open(1);
  EXPECT_EQ(bar.list.items, (Items{"UP TO CATEGORIES", "A"}));  // at the limit: read
  EXPECT_TRUE(bar.ui.messages.empty());

  // One byte over the limit is enough for the file to be refused.
  bar.files.files[kPath] += ' ';
  bar.ui.cursor.clear();
  EXPECT_FALSE(LoadCategories(bar.host));
  ExpectMessage(bar, MsgIcon::Exclamation, "Querlo", too_large);
  EXPECT_EQ(bar.list.items, Items{"Querlo Home Page"});
  EXPECT_EQ(bar.ui.cursor, (std::vector<bool>{true, false}));

  bar.ui.messages.clear();
  // The failed load left only the home page in the list, so the category is put back by hand to
  // give LoadEngines something to open.
  bar.list.items = {"Querlo Home Page", "Web"};
  bar.list.selected = 1;
  EXPECT_FALSE(LoadEngines(bar.host));
  ExpectMessage(bar, MsgIcon::Exclamation, "Querlo", too_large);

  bar.ui.messages.clear();
  EXPECT_EQ(LookupTemplate(bar.host, 1), std::nullopt);
  ExpectMessage(bar, MsgIcon::Exclamation, "Querlo", too_large);
}

}  // namespace
}  // namespace querlo
