/*
 * Checks how a proposal for a new search engine is made and how it is written out. The first tests
 * work on strings alone: a host gives a keyword, a results address gives a proposal, and a
 * cancelled fetch gives a refusal. The AddingOne fixture then puts kLinks into a real file in a
 * temporary folder and passes it to AddEngine, together with a path for suggestions and an icon
 * store that records what it is given. The tests compare the resulting files byte for byte, so
 * line ends and the place of a new line count as well.
 */
#include "discover/engine_proposal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "discover/xml_reader.h"
#include "fakes.h"
#include "shell_text.h"

namespace querlo::discover {
namespace {

// Two categories with a blank line between them and CRLF line ends. The keyword "imdb" is taken on
// purpose, since the tests below run into it.
const char kLinks[] =
    "Web\r\nFinder !find|||https://find.example/?q=|1|---General\r\n\r\nFilms\r\n"
    "IMDb !imdb|||https://www.imdb.com/find?q=|1|---Films\r\n";

// The icons put in, by the stem of their files.
class RecordingIcons : public icons::IconStore {
 public:
  // Keyed by stem, so a test can compare the whole map and notice an icon saved under a wrong name
  // as well as a missing one.
  std::map<std::string, std::string> saved;
  std::int64_t Now() const override { return 0; }
  // This store knows no icons and reads none, so what AddEngine does with it shows in `saved`
  // alone.
  icons::IconFacts Facts(const std::string&) const override { return {}; }
  std::optional<std::string> Read(const std::string&, icons::IconFrom) const override {
    return std::nullopt;
  }
  bool SaveFetched(const std::string& stem, const std::string& bytes) override {
    saved[stem] = bytes;
    return true;
  }
  bool SaveFailure(const std::string&) override { return true; }
  void Trim() override {}
};

using testing_shell::Slurp;

// A leading "www" or "en", a country ending such as "co.uk" and a trailing dot do not reach the
// keyword, and an address by number gives none. The last case keeps the first 16 characters of
// "a-very-long-host-name".
TEST(EngineProposal, KeywordFromTheHost) {
  const std::pair<const char*, const char*> cases[] = {
      {"www.imdb.com", "imdb"},
      {"github.com", "github"},
      {"en.wikipedia.org", "wikipedia"},
      {"www.bbc.co.uk", "bbc"},
      {"localhost", "localhost"},
      {"127.0.0.1", ""},
      {"[::1]", ""},
      {"www.example.com.", "example"},
      {"search.a-very-long-host-name.example", "a-very-long-host"},
  };
  for (const auto& [host, keyword] : cases) EXPECT_EQ(KeywordFromHost(host), keyword) << host;
}

TEST(EngineProposal, ProposesFromTheLinkFile) {
  const Discovery found =
      ProposeFromResults(kLinks, "https://www.imdb.com/find?q=blade+runner", "blade runner");
  // An assertion, because the next line dereferences the proposal; on failure the refusal tells
  // why there is none.
  ASSERT_TRUE(found.proposal) << found.refusal;
  const Proposal& p = *found.proposal;
  EXPECT_EQ(p.name, "imdb.com");
  EXPECT_EQ(p.keyword, "imdb");
  // A keyword that is already taken does not stop the proposal; it comes with the name of the
  // engine that holds it.
  EXPECT_EQ(p.keyword_owner, "IMDb");
  // Asked in capitals, answered in small letters: the keyword is matched regardless of case.
  EXPECT_EQ(KeywordNote(kLinks, "IMDB"), "!imdb is the keyword of IMDb already.");
  EXPECT_EQ(p.categories, (std::vector<std::string>{"Web", "Films"}));
  EXPECT_EQ(p.category, "Web");
  // Other words than those searched for, so the address must come from the template. Blanks turn
  // into plus signs, as in the address it was made from.
  EXPECT_EQ(TryAddress(p.url_template, "blade runner 2049"),
            "https://www.imdb.com/find?q=blade+runner+2049");
  std::string refusal;
  // value_or shows the refusal in the failure message when no line comes back. The line is made
  // although "imdb" is taken; that conflict is refused when the engine is added.
  EXPECT_EQ(EngineLine(p, refusal).value_or(refusal),
            "imdb.com !imdb|||https://www.imdb.com/find?q=|1|---");
}

TEST(EngineProposal, AStoppedDiscoveryProposesNothing) {
  suggest::FetchCancel cancel;
  // Cancelled before Discover begins, so the fetch below reports Cancelled at its first call and
  // no network is needed.
  cancel.Cancel();
  const DiscoverHost host{[](const std::string&, suggest::FetchCancel* stop,
                             const suggest::FetchLimits&, std::string*) {
                            suggest::FetchResult result;
                            if (stop && stop->Cancelled())
                              result.status = suggest::FetchStatus::Cancelled;
                            return result;
                          },
                          ReadXml};
  const Discovery found = Discover(host, kLinks, "films.example", "", &cancel);
  EXPECT_FALSE(found.proposal);
  // The user's own stop has to be worded as such and not as a failed fetch.
  EXPECT_EQ(found.refusal, "Stopped.");
}

// Gives each test a fresh folder whose link file holds kLinks. The suggestion file is only named,
// not created, so a test that needs earlier content writes it first.
class AddingOne : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::TempDir() + "querlo-add-" + std::to_string(::getpid());
    // mkdir fails when the folder exists already, so a test can start only after the one before it
    // has cleaned up.
    ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    targets_ = {folder_ + "/Main.txt", folder_ + "/Suggest.txt", &icons_};
    std::ofstream(targets_.link_file, std::ios::binary) << kLinks;
  }
  // rmdir removes only an empty folder, hence each file and its backup go first. Removing a file
  // that was not written does no harm.
  void TearDown() override {
    for (const std::string& path : {targets_.link_file, targets_.suggest_file})
      for (const std::string& name : {path, BackupPathOf(path)}) std::remove(name.c_str());
    ::rmdir(folder_.c_str());
  }
  AddResult Add(const Proposal& proposal) {
    return AddEngine({files_, saver_, legacy_}, targets_, proposal);
  }

  std::string folder_;
  AddTargets targets_;
  RecordingIcons icons_;
  StdFileSystem files_;
  PosixFileSaver saver_;
  fakes::Latin1CodePage legacy_;
};

TEST_F(AddingOne, WritesTheLineItsSuggestionsAndItsIcon) {
  Proposal p;
  p.name = "Kino";
  p.keyword = "kino";
  p.category = "Films";
  p.description = "Films near you";
  p.url_template = "https://kino.example/s?q=|1|";
  p.suggest_template = "https://kino.example/ac?q=|1|";
  p.icon_bytes = "\x89PNG";
  std::ofstream(targets_.suggest_file, std::ios::binary)
      << "# mine\nhttps://kino.example/s?q=|||https://old.example/?q=|1|\n";
  const AddResult added = Add(p);
  ASSERT_TRUE(added.added) << added.message;
  EXPECT_EQ(added.message, "Added Kino to Films.");
  // The new line goes directly under the heading "Films", ahead of IMDb, with the CRLF ends of the
  // file; the description follows the three dashes.
  EXPECT_EQ(Slurp(targets_.link_file),
            "Web\r\nFinder !find|||https://find.example/?q=|1|---General\r\n\r\nFilms\r\n"
            "Kino !kino|||https://kino.example/s?q=|1|---Films near you\r\n"
            "IMDb !imdb|||https://www.imdb.com/find?q=|1|---Films\r\n");
  // Before the line of the same prefix, which it would otherwise lose to.
  EXPECT_EQ(Slurp(targets_.suggest_file),
            "# mine\nhttps://kino.example/s?q=|||https://kino.example/ac?q=|1|\n"
            "https://kino.example/s?q=|||https://old.example/?q=|1|\n");
  // The stem is the host of the engine's template.
  EXPECT_EQ(icons_.saved, (std::map<std::string, std::string>{{"kino.example", "\x89PNG"}}));
}

TEST_F(AddingOne, RefusesWhatCannotGoIn) {
  struct Case {
    const char* name;
    const char* keyword;
    const char* url_template;
    const char* says;
  };
  // Each case breaks one rule and is otherwise fit to be added, so the message has to name that
  // rule. "IMDb" against "!imdb" shows again that case does not matter.
  const Case cases[] = {
      {"Kino", "IMDb", "https://kino.example/?q=|1|",
       "!imdb is the keyword of IMDb already. Choose another keyword"},
      {"", "", "https://kino.example/?q=|1|", "Give the engine a name."},
      {"A---B", "", "https://kino.example/?q=|1|", "A name cannot hold"},
      {"Kino", "two words", "https://kino.example/?q=|1|", "A keyword is one word."},
      {"Kino", "", "https://kino.example/", "needs |1| where the words go"},
      {"Kino", "", "kino.example/?q=|1|", "must be a web address"},
  };
  for (const Case& c : cases) {
    Proposal p;
    p.name = c.name;
    p.keyword = c.keyword;
    p.category = "Films";
    p.url_template = c.url_template;
    const AddResult added = Add(p);
    EXPECT_FALSE(added.added) << c.says;
    EXPECT_NE(added.message.find(c.says), std::string::npos) << added.message;
  }
  // A refusal must leave the link file exactly as it was.
  EXPECT_EQ(Slurp(targets_.link_file), kLinks);
}

}  // namespace
}  // namespace querlo::discover
