/*
 * Checks how a rule's browser text becomes a command line, and how rule text is read, matched and
 * rewritten. For launching, Registry supplies the installed programs and Machine the files on
 * disk; PlanBrowserLaunch gets both, because a registered program counts only if its file exists
 * too. The plan is either a command line or the default browser, and may carry a note that says
 * what was missing. For rules, ReadBrowsersText feeds BrowserFor, and ReplaceBrowserRules writes a
 * new list into the old text.
 */
#include "browsers/browser_launch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/browser_rules.h"
#include "fakes.h"

namespace querlo::browsers {
namespace {

constexpr const char* kChrome = "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe";
constexpr const char* kFirefox = "C:\\Program Files\\Mozilla Firefox\\firefox.exe";
constexpr const char* kChromium = "C:\\Chromium\\chrome.exe";
constexpr const char* kOpera = "C:\\Users\\me\\AppData\\Local\\Programs\\Opera\\launcher.exe";

fakes::FakeBrowserRegistry Registry() {
  fakes::FakeBrowserRegistry registry;
  // Two entries share the file name chrome.exe. With Chromium first, a lookup that went by file
  // name alone would take it for "chrome", and the case for that rule would fail.
  registry.installed = {
      {"Chromium.X", "Chromium", kChromium},  // chrome.exe too, listed first
      {"Google Chrome", "Google Chrome", kChrome},
      {"FIREFOX.EXE", "Mozilla Firefox", kFirefox},
      {"OperaStable", "Opera Stable", kOpera},
      {"Microsoft Edge", "Microsoft Edge", "C:\\gone\\msedge.exe"},  // uninstalled by hand
  };
  registry.folders = {"C:\\Users\\me\\AppData\\Local", "C:\\Users\\me\\AppData\\Roaming"};
  return registry;
}

// The machine: the programs, Chrome's Local State with the profile "Work" in "Profile 1" and
// a folder of its own, and Firefox's profiles.ini.
fakes::FakeFiles Machine() {
  fakes::FakeFiles files;
  // msedge.exe is registered but gets no file here, so the rule "msedge" falls back to the default
  // browser.
  for (const char* program : {kChrome, kFirefox, kChromium, kOpera, "D:\\Tools\\my browser.exe"})
    files.files[program] = "MZ";
  const std::string chrome_data = "C:\\Users\\me\\AppData\\Local\\Google\\Chrome\\User Data";
  files.files[chrome_data + "\\Local State"] =
      R"({"profile":{"info_cache":{"Default":{"name":"Person 1"},"Profile 1":{"name":"Work"},)"
      R"("Profile 2":{"name":"Old"}}}})";
  // Profile 2, named Old, is listed in Local State but gets no Preferences file, so "chrome:Old"
  // is not found.
  files.files[chrome_data + "\\Default\\Preferences"] = "{}";
  files.files[chrome_data + "\\Profile 1\\Preferences"] = "{}";
  files.files["C:\\Users\\me\\AppData\\Roaming\\Mozilla\\Firefox\\profiles.ini"] =
      "[Profile0]\nName=Private Life\nIsRelative=1\nPath=Profiles/p.private\n";
  return files;
}

TEST(BrowserLaunch, EachFormOfBrowser) {
  struct Case {
    std::string browser;  // "-": no rule
    bool private_window;
    std::string command_line;  // empty: the default browser
    std::string note;
  };
  const std::string q = "https://x.example/?q=a%20b";
  const std::string chrome = std::string("\"") + kChrome + "\" ";
  const std::string firefox = std::string("\"") + kFirefox + "\" ";
  // On the command line the profile comes first, then the private switch, then the address:
  // "chrome: work " with a private window gives --profile-directory=Profile 1, --incognito and q.
  // An option that holds a blank is quoted as a whole. A command of the user's own has %1 replaced
  // by the address, or gets the address at its end if it has no %1.
  const Case cases[] = {
      {"-", false, "", ""},
      {"default", true, "", ""},
      {" DEFAULT ", false, "", ""},
      {"chrome", false, chrome + q, ""},
      {"Chrome", true, chrome + "--incognito " + q, ""},
      {"chrome:Work", false, chrome + "\"--profile-directory=Profile 1\" " + q, ""},
      {"chrome: work ", true, chrome + "\"--profile-directory=Profile 1\" --incognito " + q, ""},
      {"chromium", false, std::string("\"") + kChromium + "\" " + q, ""},
      {"firefox:Private Life", true, firefox + "-P \"Private Life\" -private-window " + q, ""},
      {"opera", true, std::string("\"") + kOpera + "\" --private " + q, ""},
      {"\"D:\\Tools\\my browser.exe\" --new-tab \"%1\" --x", false,
       "\"D:\\Tools\\my browser.exe\" --new-tab " + q + " --x", ""},
      {"\"D:\\Tools\\my browser.exe\"", true, "\"D:\\Tools\\my browser.exe\" " + q,
       "No private window: Querlo does not know how to ask my browser.exe for one."},
      {"D:\\Tools\\my browser.exe %1", false, "\"D:\\Tools\\my browser.exe\" " + q, ""},
      // missing browsers and profiles: the default browser, and why
      {"msedge", false, "", "Edge was not found: opened in the default browser"},
      {"brave:Work", false, "", "Brave was not found: opened in the default browser"},
      {"safari", false, "", "safari was not found: opened in the default browser"},
      {"chrome:Home", true, "", "Home (Chrome) was not found: opened in the default browser"},
      {"chrome:Old", false, "", "Old (Chrome) was not found: opened in the default browser"},
      {"chrome:Profile 1", false, "",
       "Profile 1 (Chrome) was not found: opened in the default browser"},  // by name only
      {"opera:Work", false, "", "Work (Opera) was not found: opened in the default browser"},
      {"chrome:A/B", false, "", "A/B (Chrome) was not found: opened in the default browser"},
      {"\"C:\\x\\gone.exe\" %1", false, "",
       "gone.exe was not found: opened in the default browser"},
  };
  const fakes::FakeBrowserRegistry registry = Registry();
  const fakes::FakeFiles files = Machine();
  for (const Case& c : cases) {
    const std::optional<std::string> rule =
        c.browser == "-" ? std::nullopt : std::optional<std::string>(c.browser);
    const BrowserLaunch launch = PlanBrowserLaunch(rule, q, c.private_window, registry, files);
    EXPECT_EQ(launch.by_default, c.command_line.empty()) << c.browser;
    EXPECT_EQ(launch.command_line, c.command_line) << c.browser;
    EXPECT_EQ(launch.note, c.note) << c.browser;
    if (!launch.by_default) {
      // The program alone is unquoted, so two characters are added for the quotes that open the
      // command line.
      EXPECT_EQ('"' + launch.program + '"',
                launch.command_line.substr(0, launch.program.size() + 2));
    }
  }
}

TEST(BrowserRules, LongestPrefixWinsAndTheEarlierLineOnATie) {
  const std::vector<BrowserRule> rules = ReadBrowsersText(
      "\xEF\xBB\xBF# work\r\n"
      "https://|||firefox\r"
      "  https://work.example/  |||  chrome:Work  \n"
      "https://work.example/|||msedge\n"  // a tie: the line before wins
      "no separator\n"
      "|||default\n"
      "https://work.example/wiki/|||brave");
  struct Case {
    std::string url_template;
    std::string browser;
  };
  // Of the prefixes that match, the longest wins: the wiki address matches those of 0, 8, 21 and
  // 26 characters, so the last line's brave is taken.
  const Case cases[] = {
      {"https://work.example/?q=|1|", "chrome:Work"},
      {"https://work.example/wiki/|1|", "brave"},
      {"https://other.example/|1|", "firefox"},
      {"http://plain.example/|1|", "default"},  // the empty prefix matches every engine
      {"HTTPS://work.example/", "default"},     // compared as written
  };
  for (const Case& c : cases) EXPECT_EQ(BrowserFor(rules, c.url_template), c.browser);
  // No match gives nullopt, which differs from a rule that names "default".
  EXPECT_EQ(BrowserFor({{"https://", "chrome"}}, "ftp://x/"), std::nullopt);
}

TEST(BrowserRules, ReplacingKeepsEveryOtherLine) {
  const std::string text =
      "\xEF\xBB\xBF# mine\r\nhttps://a/|||chrome\r\n\r\nnot a rule\r\nhttps://b/|||firefox\r\n"
      "https://c/|||opera";
  // Three rule lines meet two new rules: the first two are overwritten in place, the third is
  // dropped, and the comment, the blank line and the line that is no rule stay.
  EXPECT_EQ(ReplaceBrowserRules(text, {{"https://a/", "msedge"}, {"", "default"}}),
            "\xEF\xBB\xBF# mine\r\nhttps://a/|||msedge\r\n\r\nnot a rule\r\n|||default\r\n");
  // The second rule has no old line to replace and goes after the first; the last line had no
  // ending and takes the LF used above it.
  EXPECT_EQ(ReplaceBrowserRules("# x\nhttps://a/|||chrome", {{"a", "b"}, {"c", "d"}}),
            "# x\na|||b\nc|||d\n");
  EXPECT_EQ(ReplaceBrowserRules(" a ||| b \nc|||d\n", {{"a", "b"}, {"c", "e"}}),
            " a ||| b \nc|||e\n");  // a rule that stays keeps its line
  EXPECT_EQ(ReplaceBrowserRules("", {{"a", "b"}}), "a|||b\r\n");
  EXPECT_EQ(ReadBrowsersText(ReplaceBrowserRules(text, ReadBrowsersText(text))),
            ReadBrowsersText(text));
}

}  // namespace
}  // namespace querlo::browsers
