#include "import/engine_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "import/import_sources.h"
#include "import/import_writer.h"
#include "import/keyword_database_sqlite.h"

namespace querlo::import {
namespace {

using fakes::FakeFiles;
using fakes::Latin1CodePage;

using Lines = std::vector<std::string>;

struct Added {
  std::string category;
  bool new_category;
  Lines lines;
};

std::vector<Added> AddedOf(const ImportPlan& plan) {
  std::vector<Added> added;
  for (const CategoryAddition& a : plan.additions)
    added.push_back({a.category, a.new_category, a.lines});
  return added;
}

bool operator==(const Added& a, const Added& b) {
  return a.category == b.category && a.new_category == b.new_category && a.lines == b.lines;
}
std::ostream& operator<<(std::ostream& out, const Added& a) {
  out << a.category << (a.new_category ? " (new):" : ":");
  for (const std::string& line : a.lines) out << " [" << line << "]";
  return out;
}

constexpr const char* kUserFile =
    "Web\r\n"
    "Finder !f|||https://find.example/?q=|1|---Finder\r\n"
    "Tube !yt|||https://tube.example/?q=|1|---\r\n"
    "\r\n"
    "Tech\r\n"
    "Hub|||https://hub.example/search?q=|1|---hub\r\n";

ImportEntry Entry(std::string name, std::string keyword, std::string url, std::string category,
                  std::string description = "d") {
  return {std::move(name), std::move(keyword), std::move(url), std::move(category),
          std::move(description)};
}

TEST(EngineImport, PlacesKeepsAndSkipsEntriesByTheRules) {
  struct Case {
    const char* what;
    std::vector<ImportEntry> entries;
    std::vector<Added> added;
    std::size_t keywords_owned, keywords_invalid;
    std::vector<std::pair<Skip, std::size_t>> skipped;
  };
  const std::string long_name(kLongestEntryText + 1, 'n');
  const Case cases[] = {
      {"the user's category first, new ones after in the source's order",
       {Entry("B", "b", "https://b.example/?q=|1|", "News"),
        Entry("C", "c", "https://c.example/?q=|1|", "Tech"),
        Entry("D", "", "https://d.example/?q=|1|", "News"),
        Entry("E", "e", "https://e.example/?q=|1|", " Maps ")},
       {{"Tech", false, {"C !c|||https://c.example/?q=|1|---d"}},
        {"News", true, {"B !b|||https://b.example/?q=|1|---d", "D|||https://d.example/?q=|1|---d"}},
        {"Maps", true, {"E !e|||https://e.example/?q=|1|---d"}}},
       0,
       0,
       {}},
      {"a keyword owned, by the user or earlier in the import, is left off",
       {Entry("Tube2", "YT", "https://t2.example/?q=|1|", "Video"),
        Entry("X", "x", "https://x1.example/?q=|1|", "Video"),
        Entry("X2", "x", "https://x2.example/?q=|1|", "Video")},
       {{"Video",
         true,
         {"Tube2|||https://t2.example/?q=|1|---d", "X !x|||https://x1.example/?q=|1|---d",
          "X2|||https://x2.example/?q=|1|---d"}}},
       2,
       0,
       {}},
      {"a trigger that would not read back as a keyword is dropped",
       {Entry("A", "a b", "https://a.example/?q=|1|", "K"),
        Entry("B", "a!b", "https://b.example/?q=|1|", "K"),
        Entry("C", "abcdefghijklmnopq", "https://c.example/?q=|1|", "K")},
       {{"K",
         true,
         {"A|||https://a.example/?q=|1|---d", "B|||https://b.example/?q=|1|---d",
          "C|||https://c.example/?q=|1|---d"}}},
       0,
       3,
       {}},
      {"each skip by its reason",
       {Entry("A", "a", "https://a.example/", "K"), Entry("B", "b", "/search?q=|1|", "K"),
        Entry("C", "c", "ftp://c.example/|1|", "K"), Entry("D", "d", "https:///?q=|1|", "K"),
        Entry("E|||", "e", "https://e.example/?q=|1|", "K"),
        Entry("F", "f", "https://f.example/?q=|1|", "K", "a---b"),
        Entry("G", "g", "https://g.example/?q=|1|", "K\nL"),
        Entry("H", "h", "https://h.example/?q=|1|\r", "K"),
        Entry(long_name, "i", "https://i.example/?q=|1|", "K")},
       {},
       0,
       0,
       {{Skip::kNoPlaceholder, 1},
        {Skip::kNotWebAddress, 3},
        {Skip::kMarkerText, 4},
        {Skip::kTooLong, 1}}},
      {"the same template in the same category is there already; in another it is not",
       {Entry("Hub", "h", "https://hub.example/search?q=|1|", "Tech"),
        Entry("Hub", "h", "https://hub.example/search?q=|1|", "Code"),
        Entry("Hub", "h", "https://hub.example/search?q=|1|", "Code")},
       {{"Code", true, {"Hub !h|||https://hub.example/search?q=|1|---d"}}},
       0,
       0,
       {{Skip::kAlreadyThere, 2}}},
      {"a blank category gets a name",
       {Entry("A", "", "HTTPS://a.example/?q=|1|", "  ")},
       {{"Imported", true, {"A|||HTTPS://a.example/?q=|1|---d"}}},
       0,
       0,
       {}},
  };
  for (const Case& c : cases) {
    ImportPlan plan;
    ASSERT_EQ(PlanImport(kUserFile, c.entries, plan, {}), PlanResult::kDone) << c.what;
    EXPECT_EQ(AddedOf(plan), c.added) << c.what;
    std::size_t engines = 0;
    for (const Added& a : c.added) engines += a.lines.size();
    EXPECT_EQ(plan.engines, engines) << c.what;
    EXPECT_EQ(plan.keywords_owned, c.keywords_owned) << c.what;
    EXPECT_EQ(plan.keywords_invalid, c.keywords_invalid) << c.what;
    std::size_t total = 0;
    for (const auto& [reason, count] : c.skipped) {
      EXPECT_EQ(plan.skipped.Of(reason), count)
          << c.what << ", reason " << static_cast<int>(reason);
      total += count;
    }
    EXPECT_EQ(plan.skipped.Total(), total) << c.what;
  }
}

// Saves into the fake files, counting the writes.
class FakeSaver : public FileSaver {
 public:
  explicit FakeSaver(FakeFiles& files) : files_(files) {}
  SaveResult Save(const std::string& path, std::string_view bytes) const override {
    ++saves;
    files_.files[path] = std::string(bytes);
    return {};
  }
  mutable int saves = 0;

 private:
  FakeFiles& files_;
};

class ImportRun : public ::testing::Test {
 protected:
  ImportRun() {
    files.files["Main.txt"] = kUserFile;
    files.files["bangs.json"] =
        R"([{"s":"GitHub","d":"github.com","t":"gh","u":"https://github.com/search?q={{{s}}}","c":"Tech"},)"
        R"({"s":"Amazon","d":"amazon.com","t":"f","u":"https://www.amazon.com/s?k={{{s}}}","c":"Shopping"},)"
        R"({"s":"Kagi","d":"kagi.com","t":"k","u":"/search?q={{{s}}}","c":"Tech"}])";
  }

  ImportOutcome Run(const ImportProgress& progress = {}) {
    const ImportServices services{files, database, legacy, LinkFileWriter(writer), nullptr};
    return RunImport(source, "Main.txt", services, progress);
  }

  FakeFiles files;
  SystemKeywordDatabase database;
  Latin1CodePage legacy;
  FakeSaver saver{files};
  const links::LinkWriterHost writer{files, saver, legacy};
  ImportSource source{SourceKind::kShortcuts, "shortcuts", "bangs.json", ""};
};

TEST_F(ImportRun, WritesOnceAndASecondImportAddsNothing) {
  const ImportOutcome first = Run();
  ASSERT_EQ(first.result, ImportOutcome::Result::kDone) << first.refusal;
  EXPECT_EQ(saver.saves, 1);
  EXPECT_EQ(files.files["Main.txt"],
            std::string(kUserFile).insert(
                std::string(kUserFile).find("Hub|||"),
                "GitHub !gh|||https://github.com/search?q=|1|---github.com\r\n") +
                "\r\nShopping\r\nAmazon|||https://www.amazon.com/s?k=|1|---amazon.com\r\n");
  EXPECT_EQ(SummaryText(first),
            "Added 2 engines: 1 under \"Tech\", 1 under the new category \"Shopping\".\r\n"
            "GitHub !gh, Amazon.\r\n"
            "Skipped 1: 1 whose address is not a web address.\r\n"
            "1 keyword was left off: another engine has it.");

  const std::string after_first = files.files["Main.txt"];
  const ImportOutcome second = Run();
  ASSERT_EQ(second.result, ImportOutcome::Result::kDone);
  EXPECT_EQ(saver.saves, 1);
  EXPECT_EQ(files.files["Main.txt"], after_first);
  EXPECT_EQ(SummaryText(second),
            "Nothing was added.\r\n"
            "Skipped 3: 1 whose address is not a web address, 2 in the link file already.");
}

TEST_F(ImportRun, CancelledOrRefusedWritesNothing) {
  std::atomic<bool> cancel{false};
  ImportProgress progress;
  progress.cancel = &cancel;
  progress.report = [&cancel](std::size_t, std::size_t) { cancel = true; };
  const ImportOutcome cancelled = Run(progress);
  EXPECT_EQ(cancelled.result, ImportOutcome::Result::kCancelled);
  EXPECT_EQ(SummaryText(cancelled), "The import was cancelled. The link file was not changed.");

  source.path = "missing.json";
  EXPECT_EQ(SummaryText(Run()), "Nothing was imported. The file could not be read.");
  files.files["bangs.json"] = "{}";
  source.path = "bangs.json";
  EXPECT_EQ(SummaryText(Run()),
            "Nothing was imported. The file is not a list of search shortcuts.");
  EXPECT_EQ(saver.saves, 0);
  EXPECT_EQ(files.files["Main.txt"], kUserFile);
}

}  // namespace
}  // namespace querlo::import
