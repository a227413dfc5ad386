/*
 * Tests the browser-rule editor from its small text helpers up to a whole save, with no disk
 * involved. The last test gives the editor a FakeFiles to read and a RecordingSaver that writes
 * into that same object, so what one Save stores is what the next one starts from. The editor also
 * holds its caller's rule list, and a save is expected to renew that list as well as the file's
 * text.
 */
#include "browsers/browser_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fakes.h"

namespace querlo::browsers {
namespace {

TEST(BrowserEditor, ProposesTheSitesPrefix) {
  struct Case {
    std::string url_template, prefix;
  };
  const Case cases[] = {
      {"https://work.example/wiki?q=|1|", "https://work.example/"},
      {"https://work.example?q=|1|", "https://work.example?q="},  // no "/" after the host
      {"find?q=|1|", "find?q="},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProposedPrefix(c.url_template), c.prefix) << c.url_template;
}

TEST(BrowserEditor, ListsEachEngineUnderItsCategory) {
  // A bare CR ends a line here as CR LF does, and the blanks around "Maps" are gone from the
  // label.
  const std::vector<EngineEntry> engines =
      EnginesOfLinkText("Web\r\nFinder !f|||find?q=|1|---x\r\n\r\n  Maps \rMap|||map?c=|1|\nLoose");
  ASSERT_EQ(engines.size(), 2u);
  EXPECT_EQ(engines[0].label, "Web: Finder !f");
  EXPECT_EQ(engines[0].url_template, "find?q=|1|");
  EXPECT_EQ(engines[1].label, "Maps: Map");
}

TEST(BrowserEditor, FieldsMakeARuleTheFileCanKeep) {
  EXPECT_EQ(RuleOfFields(" https://a/ ", " chrome:Work "),
            (BrowserRule{"https://a/", "chrome:Work"}));
  EXPECT_EQ(RuleOfFields("", "default"), (BrowserRule{"", "default"}));
  EXPECT_EQ(RuleOfFields("https://a/", " "), std::nullopt);
  EXPECT_EQ(RuleOfFields("a|||b", "chrome"), std::nullopt);
  EXPECT_EQ(RuleOfFields("a", "chrome\nx"), std::nullopt);
  EXPECT_EQ(RuleOfFields(" #a", "chrome"), std::nullopt);  // the line would be a comment
  EXPECT_EQ(RuleRow({"", "firefox"}), "(every engine)\tfirefox");
}

class RecordingSaver : public FileSaver {
 public:
  explicit RecordingSaver(fakes::FakeFiles& files) : files_(files) {}
  // The default result counts as saved, which the assertions on Saved() rely on.
  SaveResult Save(const std::string& path, std::string_view bytes) const override {
    files_.files[path] = std::string(bytes);
    return {};
  }

 private:
  fakes::FakeFiles& files_;
};

// The file changed in an editor after the rules were read: the save keeps that change.
TEST(BrowserEditor, SavesIntoTheFileAsItIsNow) {
  fakes::FakeFiles files;
  const RecordingSaver saver(files);
  const fakes::Latin1CodePage legacy;
  const fakes::FakeBrowserRegistry registry;
  std::vector<BrowserRule> in_force;
  BrowserEditor editor({files, saver, legacy, registry, "C:\\q\\Browsers.txt", in_force});
  EXPECT_TRUE(editor.ReadRules().empty());
  ASSERT_TRUE(editor.Save({{"https://a/", "chrome"}}).Saved());
  EXPECT_EQ(files.files["C:\\q\\Browsers.txt"], "https://a/|||chrome\r\n");
  files.files["C:\\q\\Browsers.txt"] = "# added meanwhile\nhttps://a/|||chrome\n";
  ASSERT_TRUE(editor.Save({{"https://b/", "firefox"}, {"", "default"}}).Saved());
  // The first new rule takes the place of the old rule line, the second follows it, and the file's
  // LF is kept.
  EXPECT_EQ(files.files["C:\\q\\Browsers.txt"],
            "# added meanwhile\nhttps://b/|||firefox\n|||default\n");
  EXPECT_EQ(in_force, (std::vector<BrowserRule>{{"https://b/", "firefox"}, {"", "default"}}));
  EXPECT_EQ(editor.Choices(), std::vector<std::string>{"default"});
}

}  // namespace
}  // namespace querlo::browsers
