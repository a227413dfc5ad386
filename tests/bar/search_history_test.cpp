/*
 * Checks the list of past searches: parsing of its limit, the agreement between the entries in
 * memory and the numbered values in the store, and the matches offered for a typed prefix. Load
 * reads the values from "1", the most recent, up to the first gap and then tidies the store; Add
 * and Clear change memory and store together. A second SearchHistory over the same settings plays
 * the next start of the program, so it can know only what was really stored. Counting every value
 * of the section catches leftovers that reading in order would miss.
 */
#include "bar/search_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace querlo {
namespace {

using Strings = std::vector<std::string>;

// The values "1", "2", ... of the store's History section, in order, up to the first gap.
Strings Stored(const fakes::FakeSettings& settings) {
  Strings stored;
  // The loop has no bound of its own; it ends at the first number missing from the map.
  for (int i = 1;; ++i) {
    const auto it = settings.values.find({kHistorySection, std::to_string(i)});
    if (it == settings.values.end()) return stored;
    stored.push_back(it->second);
  }
}

int HistoryValues(const fakes::FakeSettings& settings) {
  int count = 0;
  // Adds 1 for each value of the section whatever its name, so it also counts strays that lie
  // behind a gap and that Stored cannot reach.
  for (const auto& [name, text] : settings.values) count += std::get<0>(name) == kHistorySection;
  return count;
}

void StoreHistory(fakes::FakeSettings& settings, const Strings& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    settings.values[{kHistorySection, std::to_string(i + 1)}] = texts[i];
}

// Spaces around the number are allowed, but a sign, a fraction or a space inside makes the text
// invalid and gives the default of 50. Numbers over 1000 are held at 1000, even one too long for
// any integer type, which must neither overflow nor count as invalid.
TEST(HistoryLimit, ParsesWholeNumbersOnly) {
  const struct {
    const char* text;
    int limit;
  } cases[] = {
      {"", 50},       {"50", 50},
      {"0", 0},       {"7", 7},
      {" 12 ", 12},   {"007", 7},
      {"-3", 50},     {"+3", 50},
      {"2.5", 50},    {"ten", 50},
      {"1 2", 50},    {"1000", 1000},
      {"1001", 1000}, {"99999999999999999999999", 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHistoryLimit(c.text), c.limit) << c.text;
}

TEST(SearchHistory, KeepsMostRecentFirstWithoutRepeatsUpToTheLimit) {
  const struct {
    const char* name;
    const char* limit;  // System/history
    Strings searches;   // in the order sent
    Strings kept;       // most recent first
  } cases[] = {
      {"most recent first", "", {"a", "b", "c"}, {"c", "b", "a"}},
      {"a repeat moves to the front", "", {"a", "b", "c", "a"}, {"a", "c", "b"}},
      {"the front repeated stays", "", {"a", "b", "b"}, {"b", "a"}},
      {"only an exact repeat", "", {"Rome", "rome", "Rome "}, {"Rome ", "rome", "Rome"}},
      {"the oldest goes over the limit", "2", {"a", "b", "c"}, {"c", "b"}},
      {"a repeat at the limit drops nothing", "2", {"a", "b", "a"}, {"a", "b"}},
      {"blank texts are not kept", "", {"a", "", "   ", "b"}, {"b", "a"}},
      {"a tab is searched, so kept", "", {"\t"}, {"\t"}},  // GO trims spaces only
      {"kept as typed", "", {"!w  Rome, 10 "}, {"!w  Rome, 10 "}},
      {"0 keeps nothing", "0", {"a", "b"}, {}},
  };
  for (const auto& c : cases) {
    fakes::FakeSettings settings;
    // An empty limit in a row means that the setting is absent, not stored as an empty text.
    if (*c.limit) settings.values[{"System", "history"}] = c.limit;
    SearchHistory history(settings);
    history.Load();
    // For the searches a, b, c, a the list grows to c, b, a; the last search then takes its old
    // entry out and goes to the front, giving a, c, b.
    for (const std::string& search : c.searches) history.Add(search);
    EXPECT_EQ(history.Entries(), c.kept) << c.name;
    EXPECT_EQ(Stored(settings), c.kept) << c.name;
    // With the limit 2 and three searches, a value "3" left behind would show up here.
    EXPECT_EQ(HistoryValues(settings), static_cast<int>(c.kept.size())) << c.name;

    SearchHistory restarted(settings);
    restarted.Load();
    EXPECT_EQ(restarted.Entries(), c.kept) << c.name << ", after a restart";
  }
}

TEST(SearchHistory, LoadBringsTheStoreInLineWithTheLimit) {
  const struct {
    const char* name;
    const char* limit;
    Strings stored;
    Strings kept;
  } cases[] = {
      {"as stored", "", {"c", "b", "a"}, {"c", "b", "a"}},
      {"a lower limit cuts the oldest", "2", {"c", "b", "a"}, {"c", "b"}},
      {"0 clears", "0", {"c", "b", "a"}, {}},
      {"a bad limit keeps the default", "lots", {"c", "b", "a"}, {"c", "b", "a"}},
      {"hand-made repeats and blanks go", "", {"c", " ", "b", "c", "a"}, {"c", "b", "a"}},
  };
  for (const auto& c : cases) {
    fakes::FakeSettings settings;
    if (*c.limit) settings.values[{"System", "history"}] = c.limit;
    StoreHistory(settings, c.stored);
    SearchHistory history(settings);
    // Load alone does the tidying. The stored c, blank, b, c, a becomes c, b, a: of two equal
    // texts the first stays, being the more recent, and the values "4" and "5" are removed.
    history.Load();
    EXPECT_EQ(history.Entries(), c.kept) << c.name;
    EXPECT_EQ(Stored(settings), c.kept) << c.name;
    EXPECT_EQ(HistoryValues(settings), static_cast<int>(c.kept.size())) << c.name;
  }
}

TEST(SearchHistory, ReadsOnlyUpToTheFirstGap) {
  fakes::FakeSettings settings;
  StoreHistory(settings, {"b", "a"});
  // There is no "3", so reading stops after "2" and this value is not taken for an entry.
  settings.values[{kHistorySection, "4"}] = "stray";
  settings.values[{kHistorySection, "5"}] = "";
  SearchHistory history(settings);
  history.Load();
  EXPECT_EQ(history.Entries(), (Strings{"b", "a"}));
}

// Values of the section beside "1" to "N": left by a Clear cut short, by a gap, or by hand.
struct Leftovers {
  const char* name;
  Strings stored;  // "1", "2", ... with "" for a missing value
  Strings others;  // names of further values
  Strings shown;
};
// The odd names are there because they could be mistaken for numbers: "01" and "+3" would parse as
// 1 and 3 but are different keys. In the second row nothing is shown although three texts remain,
// since a missing "1" means an empty history.
const Leftovers kLeftovers[] = {
    {"a gap", {"b", "", "a"}, {}, {"b"}},
    {"no 1: a Clear cut short", {"", "c", "b", "a"}, {}, {}},
    {"other names", {"b", "a"}, {"x", "01", "+3", "3 ", "", "1001"}, {"b", "a"}},
    {"past the most ever kept", {"a"}, {"1000", "1001", "99999999999999999999"}, {"a"}},
};

void StoreLeftovers(fakes::FakeSettings& settings, const Leftovers& c) {
  // An empty text leaves its number out while the later ones keep their places: b, "", a is stored
  // as "1" and "3".
  for (std::size_t i = 0; i < c.stored.size(); ++i)
    if (!c.stored[i].empty())
      settings.values[{kHistorySection, std::to_string(i + 1)}] = c.stored[i];
  for (const std::string& name : c.others) settings.values[{kHistorySection, name}] = "left";
}

// What is not shown is removed, or it would come back once searches fill the gap.
TEST(SearchHistory, LoadRemovesEveryValueItDoesNotShow) {
  for (const Leftovers& c : kLeftovers) {
    fakes::FakeSettings settings;
    StoreLeftovers(settings, c);
    SearchHistory history(settings);
    history.Load();
    EXPECT_EQ(history.Entries(), c.shown) << c.name;
    EXPECT_EQ(HistoryValues(settings), static_cast<int>(c.shown.size())) << c.name;
    // Two searches move the entries up far enough to close the gaps. In the row without a "1",
    // they would fill "1" and "2", and the old "3" and "4" would be read again after a restart if
    // Load had left them.
    history.Add("y");
    history.Add("z");
    SearchHistory restarted(settings);
    restarted.Load();
    Strings expected{"z", "y"};
    expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    EXPECT_EQ(restarted.Entries(), expected) << c.name;
  }
}

TEST(SearchHistory, ClearRemovesEveryValueWhateverItsName) {
  for (const Leftovers& c : kLeftovers) {
    fakes::FakeSettings settings;
    StoreLeftovers(settings, c);
    SearchHistory history(settings);
    history.Clear();  // before Load too: a Clear sees the store, not only what was shown
    EXPECT_TRUE(history.Entries().empty()) << c.name;
    EXPECT_EQ(HistoryValues(settings), 0) << c.name;
    // The first search after a Clear has to be written as "1", or the next Load would find
    // nothing.
    history.Add("d");
    EXPECT_EQ(Stored(settings), Strings{"d"}) << c.name;
  }
}

// A store that stops removing after a few values, as a Clear stops at a log-off or a kill.
class CutShortSettings : public fakes::FakeSettings {
 public:
  explicit CutShortSettings(int allowed) : removals_left_(allowed) {}
  void Remove(const std::string& app, const std::string& section, const std::string& key) override {
    // Once the allowance is used up the removal is dropped silently, so the history cannot notice
    // that its Clear did not finish.
    if (removals_left_-- > 0) FakeSettings::Remove(app, section, key);
  }
  int removals_left_;
};

TEST(SearchHistory, AClearCutShortShowsNothingAfterwardsAndTheRestGoesAtTheNextLoad) {
  // With no removal at all the three entries come back. From one removal on nothing may be shown,
  // which holds only if Clear takes "1" away first: reading then stops at once, and "2" and "3"
  // wait for the next Load.
  for (int removals = 0; removals <= 3; ++removals) {
    CutShortSettings settings(removals);
    StoreHistory(settings, {"c", "b", "a"});
    SearchHistory history(settings);
    history.Load();
    history.Clear();
    // Raised so that the Load of the restarted history can remove what the Clear left.
    settings.removals_left_ = 1000;  // the next session
    SearchHistory restarted(settings);
    restarted.Load();
    const Strings expected = removals == 0 ? Strings{"c", "b", "a"} : Strings{};
    EXPECT_EQ(restarted.Entries(), expected) << removals;
    EXPECT_EQ(HistoryValues(settings), static_cast<int>(expected.size())) << removals;
  }
}

// A search moves only the entries before the old place of its text: the rest stay written.
TEST(SearchHistory, WritesOnlyWhatChanged) {
  fakes::FakeSettings settings;
  StoreHistory(settings, {"d", "c", "b", "a"});
  SearchHistory history(settings);
  history.Load();
  // A store that already keeps the rules is not rewritten on load.
  EXPECT_TRUE(settings.writes.empty());
  history.Add("c");
  EXPECT_EQ(settings.writes, (Strings{"History/1=c", "History/2=d"}));
}

TEST(SearchHistory, MatchesPrefixesIgnoringAsciiCaseMostRecentFirst) {
  fakes::FakeSettings settings;
  SearchHistory history(settings);
  history.Load();
  for (const char* search :
       {"berlin", "Bern", "!w Berlin", "Ärger", "ärmel", "BERLIN wall", "bonn"})
    history.Add(search);
  const struct {
    const char* typed;
    Strings matches;
  } cases[] = {
      {"ber", {"BERLIN wall", "Bern", "berlin"}},
      {"BERL", {"BERLIN wall", "berlin"}},
      {"berlin wall", {"BERLIN wall"}},
      {"!W", {"!w Berlin"}},
      {"Ä", {"Ärger"}},  // only ASCII letters fold
      {"berliner", {}},
      {"", {"bonn", "BERLIN wall", "ärmel", "Ärger", "!w Berlin", "Bern", "berlin"}},
  };
  // A match has to begin the entry, so "ber" does not find "!w Berlin". Results keep the history's
  // order, last added first, and an empty prefix matches every entry.
  for (const auto& c : cases) EXPECT_EQ(history.Matches(c.typed), c.matches) << c.typed;
}

TEST(SearchHistory, MatchesAtMostEight) {
  fakes::FakeSettings settings;
  SearchHistory history(settings);
  history.Load();
  // All ten fit within the default limit of 50, so the cut to eight is made by Matches, which
  // leaves out the two oldest, q2 and q1.
  for (int i = 1; i <= 10; ++i) history.Add("q" + std::to_string(i));
  EXPECT_EQ(history.Matches("q"), (Strings{"q10", "q9", "q8", "q7", "q6", "q5", "q4", "q3"}));
}

}  // namespace
}  // namespace querlo
