/*
 * Checks the way from a registered open command and an address to the command line that opens a
 * private window. The program is cut out of the open command, its file name selects the switch,
 * and program, switch and address are joined with Windows quoting. PlanPrivateWindow does all of
 * this and reports a reason when there is nothing to launch. The quoting is checked twice: against
 * fixed strings, and by splitting the built line again with SplitCommandLine.
 */
#include "bar/private_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line_split.h"

namespace querlo {
namespace {

using Arguments = std::vector<std::string>;

TEST(PrivateWindow, TakesOnlyTheProgramFromTheOpenCommand) {
  struct Case {
    std::string command, program;
  };
  // An unquoted command ends at the first ".exe" that closes a word. In "C:\Program
  // Files\Tools.exe dir\browser.exe" that is Tools.exe, while the ".exe" in "My.executables" is
  // followed by a letter and does not count.
  const Case cases[] = {
      {R"("C:\Program Files\Google\Chrome\Application\chrome.exe" --single-argument %1)",
       R"(C:\Program Files\Google\Chrome\Application\chrome.exe)"},
      {R"(C:\PROGRA~1\Mozilla\firefox.exe -osint -url "%1")", R"(C:\PROGRA~1\Mozilla\firefox.exe)"},
      {R"(C:\Program Files\Vivaldi Browser\vivaldi.EXE %1)",
       R"(C:\Program Files\Vivaldi Browser\vivaldi.EXE)"},
      {R"(C:\Program Files\Tools.exe dir\browser.exe %1)", R"(C:\Program Files\Tools.exe)"},
      {R"(C:\My.executables\b.exe)", R"(C:\My.executables\b.exe)"},  // ".exe" inside a word
      {"  \t\"C:\\b\\msedge.exe\"", R"(C:\b\msedge.exe)"},
      {R"("C:\b\opera.exe)", R"(C:\b\opera.exe)"},     // no closing quote: the rest
      {R"(C:\b\browser -url %1)", R"(C:\b\browser)"},  // no ".exe": the first word
      {"", ""},
      {"   ", ""},
      {"\"\" %1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramOfOpenCommand(c.command), c.program) << c.command;
}

TEST(PrivateWindow, KnowsTheBrowsersByTheirProgramFileName) {
  struct Case {
    std::string program, private_switch;  // empty: unknown
  };
  // The whole file name has to match, in any case and with or without ".exe": "chrome-beta.exe"
  // and "mychrome.exe" stay unknown.
  const Case cases[] = {
      {R"(C:\Program Files\Google\Chrome\Application\chrome.exe)", "--incognito"},
      {R"(C:\x\Chromium.EXE)", "--incognito"},
      {R"(C:\x\brave.exe)", "--incognito"},
      {R"(C:\x\vivaldi.exe)", "--incognito"},
      {R"(C:\x\msedge.exe)", "--inprivate"},
      {R"(C:\x\opera.exe)", "--private"},
      {R"(C:\Users\a\AppData\Local\Programs\Opera\launcher.exe)", "--private"},
      {R"(C:\x\FIREFOX.exe)", "-private-window"},
      {R"(C:\x\librewolf.exe)", "-private-window"},
      {R"(C:\x\waterfox.exe)", "-private-window"},
      {"C:/x/floorp.exe", "-private-window"},
      {"firefox", "-private-window"},
      {R"(C:\chrome\iexplore.exe)", ""},  // the folder does not count
      {R"(C:\x\chrome-beta.exe)", ""},
      {R"(C:\x\mychrome.exe)", ""},
  };
  // value_or folds "unknown" into an empty string, which is how the table marks a browser without
  // a switch.
  for (const Case& c : cases)
    EXPECT_EQ(PrivateSwitchFor(c.program).value_or(""), c.private_switch) << c.program;
}

TEST(PrivateWindow, QuotesArgumentsAsWindowsSplitsThem) {
  struct Case {
    std::string argument, quoted;
  };
  // Backslashes double only before a quote, the closing one included. In a\"b the one backslash
  // becomes two and a third escapes the quote; a trailing backslash doubles, or it would escape
  // the closing quote.
  const Case cases[] = {
      {"plain", "plain"},
      {R"(C:\a\b)", R"(C:\a\b)"},  // backslashes before no quote stay single
      {"", R"("")"},
      {"two words", R"("two words")"},
      {"tab\there", "\"tab\there\""},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(a\"b)", R"("a\\\"b")"},
      {R"(C:\dir with blank\)", R"("C:\dir with blank\\")"},
      {R"(a\\ b\\)", R"("a\\ b\\\\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteArgument(c.argument), c.quoted) << c.argument;
}

TEST(PrivateWindow, SplitsCommandLinesAsWindowsDoes) {
  struct Case {
    std::string line;
    Arguments arguments;
  };
  const Case cases[] = {
      {R"("C:\a b\p.exe" x y)", {R"(C:\a b\p.exe)", "x", "y"}},
      {R"(C:\a\p.exe   x	 y )", {R"(C:\a\p.exe)", "x", "y"}},
      {R"(C:\a\ "b c\")", {R"(C:\a\)", R"(b c")"}},  // the program keeps its backslash
      {R"(p a\\\"b "c\\" d\e)", {"p", R"(a\"b)", R"(c\)", R"(d\e)"}},
      {R"(p "" "a""b" x"y z"w)", {"p", "", R"(a"b)", "xy zw"}},
      {R"(p "open)", {"p", "open"}},
      {R"( p)", {"", "p"}},  // a leading blank: an empty program name
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

// Whatever the address holds, Windows hands the browser exactly the program, the switch and
// the address, so quotes in the terms reach the search engine intact.
TEST(PrivateWindow, TheAddressRoundTripsAsExactlyOneArgument) {
  const std::string program = R"(C:\Program Files\Google\Chrome\Application\chrome.exe)";
  const std::string addresses[] = {
      R"(https://www.google.com/search?q="exact+phrase")",
      R"(https://x.example/?q=a\"b)",
      R"(https://x.example/dir\)",
      R"(https://x.example/dir\\)",
      "https://x.example/?q=two words\tand tabs",
      "https://x.example/?q=\"\"",
      "https://x.example/?q=Z\u00fcrich+\u0395\u03bb\u03bb\u03ac\u03b4\u03b1+\u6771\u4eac",
      "https://x.example/?q=%22a%22&b=c|d^e",
  };
  for (const std::string& address : addresses) {
    const std::string line = PrivateCommandLine(program, "--incognito", address);
    EXPECT_EQ(SplitCommandLine(line), (Arguments{program, "--incognito", address})) << line;
  }
  // Program and address are quoted here even without blanks, although QuoteArgument leaves a plain
  // word bare.
  EXPECT_EQ(PrivateCommandLine(R"(C:\f\firefox.exe)", "-private-window", "https://a.example/"),
            R"("C:\f\firefox.exe" -private-window "https://a.example/")");
}

TEST(PrivateWindow, RefusesAddressesABrowserWouldMisread) {
  struct Case {
    std::string address;
    bool refused;
  };
  // Controls are judged by code point, not by byte. In UTF-8 U+0100 is C4 80 and must pass, while
  // U+0085 is C2 85 and must not, so a test for single bytes from 80 to 9F would refuse the wrong
  // one. The row with the NUL gives its length, 21 characters and the NUL, because a plain literal
  // would end before it.
  const Case cases[] = {
      {"https://a.example/?q=-x", false},
      {"https://a.example/?q=\u00e9\u00a0\u0100", false},  // U+00A0 is no control
      {"-private-window", true},
      {"--user-data-dir=C:\\x", true},
      {"mailto:a@b.example", false},
      {"view-source+x.2:y", false},  // letters, digits, "+", "-" and "." after the first letter
      {"/incognito", true},          // a switch to Chromium on Windows
      {"//a.example/", true},
      {"a.example/?q=x", true},  // no colon at all
      {"a.example/?q=x:y", true},
      {"1http://a.example/", true},
      {"+http://a.example/", true},
      {":a.example", true},
      {"", true},
      {"https://a.example/?q=a\nb", true},
      {"https://a.example/?q=a\rb", true},
      {std::string("https://a.example/?q=\0", 22), true},
      {"https://a.example/?q=\x7f", true},
      {"https://a.example/?q=\u0085", true},  // NEL, a C1 control
      {"https://a.example/?q=\u009f", true},
  };
  // PrintToString escapes control characters, so a failing row stays readable in the output.
  for (const Case& c : cases)
    EXPECT_EQ(RefuseAddress(c.address).has_value(), c.refused) << testing::PrintToString(c.address);
  EXPECT_EQ(RefuseAddress("-x").value_or(""),
            "The address begins with '-', which the browser would take for an option; not opened.");
}

TEST(PrivateWindow, PlansALaunchOrSaysWhyNot) {
  struct Case {
    std::optional<std::string> open_command;
    std::string address;
    PrivatePlanKind kind;
    std::string program, command_line, why_contains;
  };
  const std::string edge = R"(C:\Program Files (x86)\Microsoft\Edge\Application\msedge.exe)";
  const std::string ok = "https://a.example/?q=%22a+b%22";
  // The address is judged before the browser: with no open command and a tab in the address the
  // plan is kRefused, not kNoHandler. A refused plan names no program, an unknown browser's plan
  // does, and only kLaunch carries a command line. Switches of the registered command, such as
  // -osint -url, are not carried over.
  const Case cases[] = {
      {"\"" + edge + "\" --single-argument %1", ok, PrivatePlanKind::kLaunch, edge,
       "\"" + edge + "\" --inprivate \"" + ok + "\"", ""},
      {R"(C:\PROGRA~1\Mozilla\firefox.exe -osint -url "%1")", ok, PrivatePlanKind::kLaunch,
       R"(C:\PROGRA~1\Mozilla\firefox.exe)",
       R"("C:\PROGRA~1\Mozilla\firefox.exe" -private-window ")" + ok + "\"", ""},
      {std::nullopt, ok, PrivatePlanKind::kNoHandler, "", "", "no browser"},
      {"   ", ok, PrivatePlanKind::kNoHandler, "", "", "no browser"},
      {R"("C:\Program Files\Internet Explorer\iexplore.exe" %1)", ok,
       PrivatePlanKind::kUnknownBrowser, R"(C:\Program Files\Internet Explorer\iexplore.exe)", "",
       "iexplore.exe"},
      {"\"" + edge + "\" %1", "-x", PrivatePlanKind::kRefused, "", "", "'-'"},
      {std::nullopt, "https://a.example/\t", PrivatePlanKind::kRefused, "", "", "control"},
      {"\"" + edge + "\" %1", "/incognito", PrivatePlanKind::kRefused, "", "", "scheme"},
  };
  for (const Case& c : cases) {
    const PrivateWindowPlan plan = PlanPrivateWindow(c.open_command, c.address);
    const std::string label = c.open_command.value_or("(none)") + " / " + c.address;
    EXPECT_EQ(plan.kind, c.kind) << label;
    EXPECT_EQ(plan.program, c.program) << label;
    EXPECT_EQ(plan.command_line, c.command_line) << label;
    // This line covers the launch rows: their why_contains is empty, and the search for an empty
    // string below succeeds on any text.
    EXPECT_EQ(plan.why_not.empty(), c.why_contains.empty()) << label;
    EXPECT_NE(plan.why_not.find(c.why_contains), std::string::npos) << plan.why_not;
  }
}

}  // namespace
}  // namespace querlo
