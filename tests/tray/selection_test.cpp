// The selection hotkey's copy: the selected text as terms, the clipboard put back as it was, the
// rules for nothing selected, consoles and Querlo's own windows, and the steps' order.
#include "tray/selection.h"

#include <gtest/gtest.h>

#include "tray/hotkey.h"
#include "tray_fakes.h"

namespace querlo::tray_test {
namespace {

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(SelectionTermsTest, BlanksLinesAndTheCut) {
  const std::string x997(997, 'x');
  const std::string x998(998, 'x');
  const std::string x999(999, 'x');
  const struct Case {
    const char* name;
    std::string text;
    std::string terms;
  } kCases[] = {
      {"plain", "red wine", "red wine"},
      {"blanks and tabs in runs, ends trimmed", "  red \t  wine \t", "red wine"},
      {"line breaks of every kind", "one\r\ntwo\rthree\nfour", "one two three four"},
      {"blank lines between", "one\r\n\r\n\r\ntwo", "one two"},
      {"vertical tab and form feed", "a\v\fb", "a b"},
      {"only blanks", " \r\n\t ", ""},
      {"1,000 characters kept", std::string(1200, 'x'), std::string(1000, 'x')},
      {"collapsed before counting", "a" + std::string(2000, ' ') + "b", "a b"},
      {"a blank at the cut is trimmed", x999 + " yyy", x999},
      {"a two-byte character across the last", x999 + "\u00e9\u00e9", x999 + "\u00e9"},
      {"characters, not bytes",
       [] {
         std::string text;
         for (int i = 0; i < 1001; ++i) text += "\u65e5";
         return text;
       }(),
       [] {
         std::string text;
         for (int i = 0; i < 1000; ++i) text += "\u65e5";
         return text;
       }()},
      // Shift-JIS (lead 0x93, trail 0xFA) where Windows runs the program in a legacy code page:
      // only a byte below 0x80 surely ends a character.
      {"a legacy double-byte pair across the cut", x999 + "\x93\xfa", x999},
      // The cut falls between grapheme clusters: a cluster that does not fit whole goes.
      {"a letter and its combining mark", x999 + "e\u0301", x999},
      {"a flag's two regional indicators", x999 + "\U0001F1F5\U0001F1F1", x999},
      {"an emoji ZWJ sequence", x998 + "\U0001F469\u200D\U0001F4BB", x998},
      {"Hangul jamo of one syllable", x999 + "\u1100\u1161", x999},
      {"a sequence that fits whole stays", x997 + "\U0001F469\u200D\U0001F4BB",
       x997 + "\U0001F469\u200D\U0001F4BB"},
      {"one cluster longer than the whole is cut in it", "e" + Repeated("\u0301", 1200),
       "e" + Repeated("\u0301", 999)},
      {"no-break, ideographic and separator spaces and NEL are blanks",
       "a\u00A0b\xC2\x85"
       "c\u2028d\u2029e\u3000f",
       "a b c d e f"},
      {"in runs with the others, ends trimmed", "\u3000 a \u00A0\r\n b\u2029", "a b"},
      {"zero-width characters stay", "a\u200Bb\u200Cc\u2060d\uFEFFe",
       "a\u200Bb\u200Cc\u2060d\uFEFFe"},
      // 0xA0 is a no-break space in 1252, but may be half of a character in 932.
      {"a legacy text folds only ASCII blanks", "caf\xE9\xA0 \t x", "caf\xE9\xA0 x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SelectionTerms(c.text), c.terms);
  }
}

constexpr WindowHandle kOwner = 0x1001;
const ClipboardItems kEarlier = {{FakeClipboard::kTextFormat, "earlier text"},
                                 {0xC123, std::string("\x01\x00\x02", 3)}};  // another program's

TEST(CopySelectionTest, StepsAndWhatTheClipboardHoldsAfterwards) {
  using Calls = std::vector<std::string>;
  const Calls kCopied = {"WaitForKeysUp 1000", "Front",    "Save",   "SequenceNumber", "SendCopy",
                         "WaitForChange 500",  "ReadText", "Restore"};
  const Calls kNothingCopied = {"WaitForKeysUp 1000", "Front",    "Save",
                                "SequenceNumber",     "SendCopy", "WaitForChange 500"};
  const Calls kConsole = {"WaitForKeysUp 1000", "Front", "ReadText"};
  // The window in front as plain values: GCC 12 at -O3 loses track of a std::string nested two
  // aggregates deep in a table of this size and warns, falsely, that it may be used
  // uninitialized.
  struct Front {
    const char* window_class;
    bool own;
  };
  const struct Case {
    const char* name;
    Front front;
    std::optional<std::string> selection;
    bool can_open;
    std::optional<std::string> terms;
    Calls calls;
    ClipboardItems after;
  } kCases[] = {
      {"a selection", {"Edit", false}, "red wine", true, "red wine", kCopied, kEarlier},
      {"several lines", {"Edit", false}, "red\r\n\twine\r\n", true, "red wine", kCopied, kEarlier},
      // The old text is not the selection; the clipboard is left alone.
      {"nothing selected, or refused keys",
       {"Edit", false},
       std::nullopt,
       true,
       std::nullopt,
       kNothingCopied,
       kEarlier},
      {"only blanks selected", {"Edit", false}, " \r\n ", true, std::nullopt, kCopied, kEarlier},
      {"a console",
       {"ConsoleWindowClass", false},
       "never asked",
       true,
       "earlier text",
       kConsole,
       kEarlier},
      {"Windows Terminal",
       {"CASCADIA_HOSTING_WINDOW_CLASS", false},
       "never asked",
       true,
       "earlier text",
       kConsole,
       kEarlier},
      {"class names in any case",
       {"consolewindowclass", false},
       "never asked",
       true,
       "earlier text",
       kConsole,
       kEarlier},
      {"Querlo's own window",
       {"QuerloQueryBar", true},
       "x",
       true,
       std::nullopt,
       {"WaitForKeysUp 1000", "Front"},
       kEarlier},
      // Ctrl+C would overwrite what could not be saved.
      {"a clipboard held by another program",
       {"Edit", false},
       "red wine",
       false,
       std::nullopt,
       {"WaitForKeysUp 1000", "Front", "Save"},
       kEarlier},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeClipboard clipboard;
    clipboard.front = FrontWindow{c.front.window_class, c.front.own};
    clipboard.selection = c.selection;
    clipboard.can_open = c.can_open;
    clipboard.items = kEarlier;
    const std::vector<unsigned> keys = {0x11, 0x12, 0x10, 0x20};
    EXPECT_EQ(CopySelection(clipboard, keys, kOwner), c.terms);
    EXPECT_EQ(clipboard.calls, c.calls);
    EXPECT_EQ(clipboard.items, c.after);
    EXPECT_EQ(clipboard.waited_keys, keys);
    if (!clipboard.calls.empty() && clipboard.calls.back() == "Restore") {
      EXPECT_EQ(clipboard.owner, kOwner);
    }
  }
}

// A copy that holds no text (a picture) is no selection, and the clipboard is put back.
TEST(CopySelectionTest, ACopyWithoutTextIsNoSelectionAndIsUndone) {
  FakeClipboard clipboard;
  clipboard.items = kEarlier;
  clipboard.copied = ClipboardItems{{8, "DIB bytes"}};
  EXPECT_EQ(CopySelection(clipboard, {}, kOwner), std::nullopt);
  EXPECT_EQ(clipboard.calls.back(), "Restore");
  EXPECT_EQ(clipboard.items, kEarlier);
}

class SelectionHotkeyTest : public TrayFixture {
 protected:
  void SetUp() override {
    clipboard.items = kEarlier;
    StartWithDefault();
  }
};

TEST_F(SelectionHotkeyTest, TheBarShowsWithTheSelectionOrSaysNothingWasSelected) {
  clipboard.selection = "red\r\nwine";
  std::vector<std::string> bar_when_copying = {"not asked"};
  clipboard.on_front = [&] { bar_when_copying = bar.events; };
  tray.OnSelectionHotkey();
  EXPECT_EQ(bar_when_copying, std::vector<std::string>{}) << "the window in front is still so";
  EXPECT_EQ(bar.events,
            (std::vector<std::string>{"load", "show", "repaint", "activate", "terms red wine"}));
  EXPECT_TRUE(globals.query_loaded);
  EXPECT_EQ(clipboard.items, kEarlier);
  EXPECT_EQ(clipboard.owner, window.handle);
  // Ctrl+Alt+Shift+Space's keys are waited for.
  EXPECT_EQ(clipboard.waited_keys, (std::vector<unsigned>{0x11, 0x12, 0x10, 0x20}));

  bar.events.clear();
  clipboard.selection.reset();
  clipboard.on_front = nullptr;
  tray.OnSelectionHotkey();  // the bar in front already: it stays, and says so
  EXPECT_EQ(bar.events,
            (std::vector<std::string>{"show", "repaint", "activate", "nothing selected"}));
  EXPECT_EQ(clipboard.items, kEarlier);
  EXPECT_FALSE(tray.Busy());
}

TEST_F(SelectionHotkeyTest, DroppedWhileTheMenuOrACommandRuns) {
  clipboard.selection = "red wine";
  window.on_popup = [this](const MenuState&) {
    tray.OnSelectionHotkey();
    return std::optional<MenuItem>(MenuItem::About);
  };
  about.while_open = [this] { tray.OnSelectionHotkey(); };
  tray.OnNotify(kRightButtonDown);
  EXPECT_EQ(about.shown, 1);
  EXPECT_TRUE(clipboard.calls.empty());
  EXPECT_EQ(bar.events, std::vector<std::string>{"load"});  // the right click's
}

}  // namespace
}  // namespace querlo::tray_test
