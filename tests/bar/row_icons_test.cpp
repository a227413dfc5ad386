// Which icon each row of the bar's list shows, and when the bar asks for the engines' icons.
#include "bar/row_icons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bar_fixture.h"
#include "fakes.h"

namespace querlo {

void PrintTo(const RowIcon& icon, std::ostream* out) {
  const char* kinds[] = {"none", "folder", "engine"};
  *out << kinds[static_cast<int>(icon.kind)] << " '" << icon.stem << "'";
}

namespace {

const RowIcon kNone{RowIconKind::kNone, ""};
const RowIcon kFolder{RowIconKind::kFolder, ""};
RowIcon Engine(const std::string& stem) {
  return {RowIconKind::kEngine, stem};
}

TEST(RowIcons, EachRowShowsWhatItsModeAndItsEngineSay) {
  const std::vector<std::string> categories = {"Querlo Home Page", "Web", "News"};
  const std::vector<std::string> engines = {"UP TO CATEGORIES", "Wiki", "Broken", "Local", "V6"};
  const std::vector<std::optional<std::string>> templates = {
      "https://EN.Wikipedia.org/w/index.php?search=|1|", "no scheme here",
      "http://127.0.0.2:8080/?q=|1|", "https://[::1]/?q="};
  const struct {
    const std::vector<std::string>& items;
    int index;
    bool shown;
    RowIcon icon;
  } cases[] = {
      {categories, 0, true, kNone},  // the home-page entry
      {categories, 1, true, kFolder},
      {categories, 2, true, kFolder},
      {categories, 3, true, kNone},   // past the end
      {categories, -1, true, kNone},  // no row
      {categories, 1, false, kNone},  // switched off
      {engines, 0, true, kNone},      // UP TO CATEGORIES
      {engines, 1, true, Engine("en.wikipedia.org")},
      {engines, 2, true, Engine("")},  // no host: the globe
      {engines, 3, true, Engine("127.0.0.2")},
      {engines, 4, true, Engine("[--1]")},  // an IPv6 literal names a file without colons
      {engines, 4, false, kNone},
  };
  RowIcons icons;
  icons.SetEngines(templates);
  for (const auto& c : cases) {
    fakes::FakeList list;
    list.items = c.items;
    EXPECT_EQ(icons.For(list, c.index, c.shown), c.icon) << c.items[0] << " @" << c.index;
  }
}

// A list refilled behind the bar's back holds more engines than were read: those show the
// globe until the next opening reads them.
TEST(RowIcons, AnEngineNotReadShowsTheGlobeAndEachHostIsAskedOnce) {
  RowIcons icons;
  icons.SetEngines(
      {"https://a.example/?q=", std::nullopt, "http://a.example:81/x", "https://b.example/"});
  fakes::FakeList list;
  list.items = {"UP TO CATEGORIES", "A", "Gone", "A again", "B", "New"};
  EXPECT_EQ(icons.For(list, 2, true), Engine(""));
  EXPECT_EQ(icons.For(list, 5, true), Engine(""));
  const auto hosts = [&icons](int first, int last) {
    std::vector<std::string> taken;
    for (const icons::IconOrigin& origin : icons.TakeOrigins(first, last))
      taken.push_back(origin.host);
    return taken;
  };
  EXPECT_EQ(hosts(3, 3), (std::vector<std::string>{"a.example"}));
  EXPECT_EQ(hosts(0, 99), (std::vector<std::string>{"a.example", "b.example"}));
  EXPECT_EQ(hosts(0, 99), (std::vector<std::string>{}));  // all taken
}

class FakeEngineIcons : public icons::EngineIcons {
 public:
  void Want(const std::vector<icons::IconOrigin>& origins) override {
    std::vector<std::string> hosts;
    for (const icons::IconOrigin& origin : origins) hosts.push_back(origin.host);
    wanted.push_back(hosts);
  }
  void Stop() override { ++stopped; }
  std::vector<std::vector<std::string>> wanted;
  int stopped = 0;
};

constexpr const char* kIconLinks =
    "Web\r\n"
    "Wiki|||https://en.wikipedia.org/w/index.php?search=|1|---Encyclopedia\r\n"
    "Tube|||https://www.youtube.com/results?q=|1|---Videos\r\n"
    "Wiki again|||https://en.wikipedia.org/wiki/|1|---Again\r\n"
    "\r\n"
    "Local\r\n"
    "Here|||http://127.0.0.2:8080/?q=|1|---Loopback\r\n";

// The bar on fakes, with a keeper of icons that records what it is asked.
struct IconRig : BarRig {
  IconRig() { files.files[kLinkPath] = kIconLinks; }
  FakeEngineIcons icons;
  QueryBar icon_bar{BarWidgets{form, combo, label, text, go, min, drop_down, suggest_timer,
                               suggest_transport, category_timer},
                    BarServices{ui, windows, settings, files, globals, legacy, history, browser,
                                suggest_table, &icons}};
};

TEST(QueryBarIcons, OpeningACategoryAsksForItsEnginesHostsOnlyWhileIconsShow) {
  const struct {
    bool on;
    std::vector<std::vector<std::string>> wanted;
  } cases[] = {
      {true, {{"en.wikipedia.org", "www.youtube.com"}, {"127.0.0.2"}}},
      {false, {}},
  };
  for (const auto& c : cases) {
    auto rig = std::make_unique<IconRig>();
    rig->globals.icons = c.on;
    rig->Store("System", "ontop", "False");
    rig->icon_bar.Load();
    rig->combo.UserPick(1);  // Web
    EXPECT_EQ(rig->icon_bar.RowIconOf(0), kNone);
    EXPECT_EQ(rig->icon_bar.RowIconOf(2), c.on ? Engine("www.youtube.com") : kNone);
    rig->combo.UserPick(0);  // up to the categories: nothing asked
    EXPECT_EQ(rig->icon_bar.RowIconOf(1), c.on ? kFolder : kNone);
    rig->combo.UserPick(2);  // Local
    rig->combo.UserPick(1);
    // The closed field shows the selected row's.
    EXPECT_EQ(rig->icon_bar.RowIconOf(-1), c.on ? Engine("127.0.0.2") : kNone);
    EXPECT_EQ(rig->icons.wanted, c.wanted) << "icons " << (c.on ? "on" : "off");
  }
}

// Switched on while an engine list shows, its hosts are asked for at once.
TEST(QueryBarIcons, SwitchingOnAsksForTheEnginesShown) {
  IconRig rig;
  rig.globals.icons = false;
  rig.Store("System", "ontop", "False");
  rig.icon_bar.Load();
  rig.combo.UserPick(2);
  rig.globals.icons = true;
  rig.icon_bar.OnIconsSwitched();
  EXPECT_EQ(rig.icons.wanted, (std::vector<std::vector<std::string>>{{"127.0.0.2"}}));
  EXPECT_EQ(rig.icon_bar.RowIconOf(1), Engine("127.0.0.2"));
  // Switched off, what was queued is dropped, and nothing more is asked.
  rig.globals.icons = false;
  rig.icon_bar.OnIconsSwitched();
  EXPECT_EQ(rig.icons.stopped, 1);
  EXPECT_EQ(rig.icons.wanted.size(), 1u);
}

// Before Windows 10 version 1903 the link file's text stays in the system's code page: a host
// beyond ASCII is asked for, and names its files, in UTF-8 all the same.
TEST(QueryBarIcons, AHostInTheSystemsCodePageIsAskedForInUtf8) {
  struct LegacyLatin1 : fakes::Latin1CodePage {
    bool TextsAreUtf8() const override { return false; }
  };
  IconRig rig;
  LegacyLatin1 legacy;
  rig.files.files[kLinkPath] =
      "Books\r\nB|||https://b\xFC"
      "cher.example/?q=|1|\r\n";
  QueryBar bar{BarWidgets{rig.form, rig.combo, rig.label, rig.text, rig.go, rig.min, rig.drop_down,
                          rig.suggest_timer, rig.suggest_transport, rig.category_timer},
               BarServices{rig.ui, rig.windows, rig.settings, rig.files, rig.globals, legacy,
                           rig.history, rig.browser, rig.suggest_table, &rig.icons}};
  rig.Store("System", "ontop", "False");
  bar.Load();
  rig.combo.UserPick(1);
  EXPECT_EQ(rig.icons.wanted, (std::vector<std::vector<std::string>>{{"b\xC3\xBC"
                                                                      "cher.example"}}));
  EXPECT_EQ(bar.RowIconOf(1), Engine("b\xC3\xBC"
                                     "cher.example"));
}

// Hundreds of engines: the rows shown and a page beyond at the opening, then each row drawn
// asks for itself and the page after it, each row once.
TEST(QueryBarIcons, OnlyTheRowsOnTheScreenAndAPageBeyondAreAskedFor) {
  std::string links = "Many\r\n";
  for (int i = 1; i <= 600; ++i)
    links += "E" + std::to_string(i) + "|||https://h" + std::to_string(i) + ".example/?q=|1|\r\n";
  IconRig rig;
  rig.files.files[kLinkPath] = links;
  rig.Store("System", "ontop", "False");
  rig.icon_bar.Load();
  rig.combo.UserPick(1);
  const auto range = [](int first, int last) {
    std::vector<std::string> hosts;
    for (int i = first; i <= last; ++i) hosts.push_back("h" + std::to_string(i) + ".example");
    return hosts;
  };
  ASSERT_EQ(rig.icons.wanted.size(), 1u);
  EXPECT_EQ(rig.icons.wanted[0], range(1, 60));  // 30 rows shown, 30 beyond
  rig.icon_bar.OnRowDrawn(10);                   // on the screen already: nothing
  rig.icon_bar.OnRowDrawn(50);                   // scrolled down: up to a page past it
  rig.icon_bar.OnRowDrawn(595);                  // the end
  ASSERT_EQ(rig.icons.wanted.size(), 3u);
  EXPECT_EQ(rig.icons.wanted[1], range(61, 80));
  EXPECT_EQ(rig.icons.wanted[2], range(595, 600));
}

}  // namespace
}  // namespace querlo
