// Searching from the bar by a keyword in the terms, and in a private window: which engine and
// address, what the label says, what reaches the browser, and that terms without a keyword
// and GO without Shift take the plain road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bar_fixture.h"

namespace querlo {
namespace {

constexpr const char* kKeywordLinks =
    "Web\r\n"
    "Finder !f|||https://find.example/?q=|1|---General search\r\n"
    "Atlas !M|||https://map.example/|1|/|2|---Place, zoom\r\n"
    "\r\n"
    "News\r\n"
    "Wire|||https://wire.example/?s=|1|---News wire\r\n"
    "Later !F|||https://later.example/?q=|1|---Loses the keyword to Finder\r\n";

class BarKeywords : public BarTest {
 protected:
  void SetUp() override {
    files.files[kLinkPath] = kKeywordLinks;
    LoadPlain();  // the list in category mode, "Web" selected
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> addresses;
    for (const auto& open : windows.opened) addresses.push_back(open.second);
    return addresses;
  }
};

TEST_F(BarKeywords, AKeywordAtEitherEndSearchesItsEngineWhateverTheListShows) {
  struct Case {
    const char* typed;
    const char* address;
  };
  const Case cases[] = {
      {"!f red wine", "https://find.example/?q=red+wine"},
      {"red wine !F", "https://find.example/?q=red+wine"},  // any case; the first line owns it
      {"!m Berlin, 10", "https://map.example/Berlin/10"},
      {"Berlin, 10 !M", "https://map.example/Berlin/10"},
      {"!f !important", "https://find.example/?q=!important"},
  };
  for (const Case& c : cases) {
    windows.opened.clear();
    text.Type(c.typed);
    bar.OnGoClick();
    EXPECT_EQ(Opened(), std::vector<std::string>{c.address}) << c.typed;
    EXPECT_EQ(combo.SelectedIndex(), 1) << "the list's selection stays: " << c.typed;
    EXPECT_TRUE(ui.messages.empty()) << c.typed;
  }
}

TEST_F(BarKeywords, TheLabelNamesTheEngineWhileTheTermsHoldAKeyword) {
  combo.UserPick(1);  // opens Web
  combo.UserPick(1);  // Finder
  ASSERT_EQ(label.text, "General search");
  text.Type("!m Ber");
  EXPECT_EQ(label.text, "Atlas (Web)");
  text.Type("!zz Ber");
  EXPECT_EQ(label.text, "No engine has the keyword !zz");
  text.Type("Ber");
  EXPECT_EQ(label.text, "General search");
  text.Type("Ber !f");
  bar.OnGoClick();
  EXPECT_EQ(label.text, "Finder (Web)") << "after GO the label still follows the terms";
  EXPECT_FALSE(label.bold);
}

// An unknown `!word` is an ordinary term: it goes to the selected engine as typed, and without
// one the bar says so, as for any search without an engine.
TEST_F(BarKeywords, AnUnknownWordIsAnOrdinaryTerm) {
  text.Type("!important news");
  bar.OnGoClick();
  EXPECT_TRUE(windows.opened.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "No Specific Search Engine Selected");
  combo.UserPick(2);  // News
  combo.UserPick(1);  // Wire
  bar.OnGoClick();
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://wire.example/?s=!important+news"});
  EXPECT_EQ(history.Entries(), std::vector<std::string>{"!important news"});
}

TEST_F(BarKeywords, AKeywordAloneAsksAboutEmptyTermsAsTheListDoes) {
  ui.answer = MsgAnswer::No;
  text.Type("!f");
  bar.OnGoClick();
  EXPECT_TRUE(windows.opened.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Question);
  EXPECT_TRUE(history.Entries().empty());
}

class BarPrivate : public BarKeywords {};

TEST_F(BarPrivate, ShiftStartsTheBrowserWithItsSwitchAndTheAddressAsOneArgument) {
  browser.open_command = R"("C:\Apps\Chromium\chrome.exe" --single-argument %1)";
  text.Type(R"(!f "exact phrase")");
  bar.OnGoClick(true);
  EXPECT_TRUE(windows.opened.empty());
  ASSERT_EQ(browser.started.size(), 1u);
  EXPECT_EQ(browser.started[0].first, R"(C:\Apps\Chromium\chrome.exe)");
  EXPECT_EQ(
      browser.started[0].second,
      R"("C:\Apps\Chromium\chrome.exe" --incognito "https://find.example/?q=\"exact+phrase\"")");
  EXPECT_EQ(history.Entries(), std::vector<std::string>{R"(!f "exact phrase")"});
}

// Without a private window to be had, the search still opens as plain Enter opens it, and the
// label says why it is not private.
TEST_F(BarPrivate, WithoutAKnownBrowserTheAddressOpensAsUsualAndTheLabelSaysWhy) {
  struct Case {
    const char* name;
    std::optional<std::string> command;
    bool starts;
    const char* label;
  };
  const Case cases[] = {
      {"no handler", std::nullopt, true,
       "No private window: no browser is registered for web addresses."},
      {"unknown browser", std::string(R"(C:\Tools\viewer.exe "%1")"), true,
       "No private window: Querlo does not know how to ask viewer.exe for one."},
      {"will not start", std::string(R"("C:\Mozilla\firefox.exe" -osint -url "%1")"), false,
       "No private window: could not start firefox.exe."},
  };
  for (const Case& c : cases) {
    windows.opened.clear();
    browser.open_command = c.command;
    browser.starts = c.starts;
    text.Type("!f cats");
    bar.OnGoClick(true);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://find.example/?q=cats"}) << c.name;
    EXPECT_EQ(label.text, c.label) << c.name;
  }
}

TEST_F(BarPrivate, AnAddressTheBrowserWouldMisreadIsRefused) {
  files.files[kLinkPath] = "Web\r\nDash !d|||-x|1|---Starts with a dash\r\n";
  browser.open_command = R"("C:\Apps\msedge.exe" %1)";
  text.Type("!d cats");
  bar.OnGoClick(true);
  EXPECT_TRUE(windows.opened.empty());
  EXPECT_TRUE(browser.started.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(history.Entries().empty());
}

TEST_F(BarPrivate, WithoutShiftNoBrowserIsAskedFor) {
  browser.open_command = R"("C:\Apps\chrome.exe" %1)";
  text.Type("!f cats");
  bar.OnGoClick();
  EXPECT_TRUE(browser.started.empty());
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://find.example/?q=cats"});
}

}  // namespace
}  // namespace querlo
