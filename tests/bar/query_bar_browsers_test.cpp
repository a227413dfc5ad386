// Each engine in the browser Browsers.txt gives it: started directly with its profile, the
// default browser for the others and for one that is missing, with the label saying why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bar_fixture.h"

namespace querlo {
namespace {

constexpr const char* kChrome = "C:\\Chrome\\chrome.exe";

// Three engines in one category take three roads: Work has a rule that can be met, Public has no
// rule, and Home has a rule whose profile does not exist.
struct BrowsersRig : BarRig {
  BrowsersRig() {
    files.files[kLinkPath] =
        "Web\r\n"
        "Work !w|||https://work.example/?q=|1|---Work's\r\n"
        "Public !p|||https://public.example/?q=|1|---Anyone's\r\n"
        "Home !h|||https://home.example/?q=|1|---Gone\r\n";
    files.files[kChrome] = "MZ";
    const std::string user_data = "C:\\Local\\Google\\Chrome\\User Data";
    // The rule names the profile by its display name, Work, while the command line needs its
    // folder, Profile 1; this entry ties the two together.
    files.files[user_data + "\\Local State"] =
        R"({"profile":{"info_cache":{"Profile 1":{"name":"Work"}}}})";
    files.files[user_data + "\\Profile 1\\Preferences"] = "{}";
    browser_registry.installed = {{"Google Chrome", "Google Chrome", kChrome}};
    browser_registry.folders = {"C:\\Local", "C:\\Roaming"};
    // Keyed by the start of an engine's address. No profile is called Home, so that search has to
    // fall back and say so.
    browser_rules = {{"https://work.example/", "chrome:Work"},
                     {"https://home.example/", "chrome:Home"}};
    LoadPlain();
  }
  // What each search reached: "start COMMAND LINE" or "shell ADDRESS", in order of the kind.
  std::vector<std::string> Reached() const {
    // Starts come before shell openings whatever their real order, so a test can check order only
    // within one kind.
    std::vector<std::string> reached;
    for (const auto& start : browser.started) reached.push_back("start " + start.second);
    for (const auto& open : windows.opened) reached.push_back("shell " + open.second);
    return reached;
  }
};

TEST(BarBrowsers, EachEngineInItsOwnBrowser) {
  struct Case {
    const char* typed;
    bool shift;
    std::vector<std::string> reached;
    std::string label;
  };
  // The profile argument is quoted because its folder name holds a space; the trailing space lets
  // --incognito or the address follow directly.
  const std::string chrome =
      std::string("start \"") + kChrome + "\" \"--profile-directory=Profile 1\" ";
  const Case cases[] = {
      {"!w tax", false, {chrome + "https://work.example/?q=tax"}, "Work (Web)"},
      {"!w tax", true, {chrome + "--incognito https://work.example/?q=tax"}, "Work (Web)"},
      {"!p tax", false, {"shell https://public.example/?q=tax"}, "Public (Web)"},
      {"!h tax",
       false,
       {"shell https://home.example/?q=tax"},
       "Home (Chrome) was not found: opened in the default browser"},
  };
  for (const Case& c : cases) {
    // A new rig for each case, so that Reached() and the label show this search alone.
    BrowsersRig rig;
    rig.text.Type(c.typed);
    rig.bar.OnGoClick(c.shift);
    EXPECT_EQ(rig.Reached(), c.reached) << c.typed;
    EXPECT_EQ(rig.label.text, c.label) << c.typed;
  }
}

TEST(BarBrowsers, AWholeCategoryOpensEachInItsOwn) {
  BrowsersRig rig;
  rig.text.Type("!w all");
  rig.bar.OnCategoryGoClick();
  // The click opens Work and two expiries open the others; the limit of 10 ends the loop if the
  // timer never stops.
  for (int i = 0; rig.category_timer.running_ms != 0 && i < 10; ++i) rig.bar.OnCategoryTimer();
  const std::string chrome =
      std::string("start \"") + kChrome + "\" \"--profile-directory=Profile 1\" ";
  EXPECT_EQ(rig.Reached(), (std::vector<std::string>{chrome + "https://work.example/?q=all",
                                                     "shell https://public.example/?q=all",
                                                     "shell https://home.example/?q=all"}));
  // The note from the last opening is what remains, not the first engine's name.
  EXPECT_EQ(rig.label.text, "Home (Chrome) was not found: opened in the default browser");
}

}  // namespace
}  // namespace querlo
