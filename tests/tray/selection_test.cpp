// The selection hotkey's copy: the selected text as terms, the clipboard put back as it was on
// every way out and after a late copy, the rules for nothing selected, keys held, terminals and
// Querlo's own windows, and the steps' order.
#include "tray/selection.h"

#include <gtest/gtest.h>

#include <new>

#include "tray/selection_copier.h"
#include "tray/terminals.h"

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
const std::vector<unsigned> kKeys = {0x11, 0x12, 0x10, 0x20};

TEST(CopySelectionTest, StepsAndWhatTheClipboardHoldsAfterwards) {
  using Calls = std::vector<std::string>;
  using P = SelectionProblem;
  const Calls kCopied = {"WaitForKeysUp 1000", "Front",    "Save",   "SequenceNumber", "SendCopy",
                         "WaitForChange 500",  "ReadText", "Restore"};
  const Calls kNothingCopied = {"WaitForKeysUp 1000", "Front",    "Save",
                                "SequenceNumber",     "SendCopy", "WaitForChange 500"};
  const Calls kTerminal = {"WaitForKeysUp 1000", "Front", "ReadText"};
  // The window in front as plain values: GCC 12 at -O3 loses track of a std::string nested two
  // aggregates deep in a table of this size and warns, falsely, that it may be used
  // uninitialized.
  struct Front {
    const char* window_class;
    const char* image_name;
    bool own;
  };
  const Front kEdit{"Edit", "notepad.exe", false};
  enum class Clipboard { kFree, kHeld, kTooLarge };
  const struct Case {
    const char* name;
    Front front;
    std::optional<std::string> selection;
    Clipboard clipboard;
    std::optional<std::string> terms;
    P problem;
    Calls calls;
  } kCases[] = {
      {"a selection", kEdit, "red wine", Clipboard::kFree, "red wine", P::kNone, kCopied},
      {"several lines", kEdit, "red\r\n\twine\r\n", Clipboard::kFree, "red wine", P::kNone,
       kCopied},
      // The old text is not the selection; the clipboard is left alone.
      {"nothing selected, or refused keys", kEdit, std::nullopt, Clipboard::kFree, std::nullopt,
       P::kNothingSelected, kNothingCopied},
      {"only blanks selected", kEdit, " \r\n ", Clipboard::kFree, std::nullopt, P::kNothingSelected,
       kCopied},
      {"a console",
       {"ConsoleWindowClass", "cmd.exe", false},
       "never asked",
       Clipboard::kFree,
       "earlier text",
       P::kNone,
       kTerminal},
      {"an SSH client, by its program",
       {"PuTTYConfigBox", "PUTTY.EXE", false},
       "never asked",
       Clipboard::kFree,
       "earlier text",
       P::kNone,
       kTerminal},
      {"Querlo's own window",
       {"QuerloQueryBar", "querlo.exe", true},
       "x",
       Clipboard::kFree,
       std::nullopt,
       P::kNothingSelected,
       {"WaitForKeysUp 1000", "Front"}},
      // Ctrl+C would overwrite what could not be saved.
      {"a clipboard held by another program",
       kEdit,
       "red wine",
       Clipboard::kHeld,
       std::nullopt,
       P::kNothingSelected,
       {"WaitForKeysUp 1000", "Front", "Save"}},
      {"a clipboard too large to save",
       kEdit,
       "red wine",
       Clipboard::kTooLarge,
       std::nullopt,
       P::kTooLarge,
       {"WaitForKeysUp 1000", "Front", "Save"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeClipboard clipboard;
    clipboard.front = FrontWindow{c.front.window_class, c.front.image_name, c.front.own};
    clipboard.selection = c.selection;
    clipboard.can_open = c.clipboard != Clipboard::kHeld;
    clipboard.too_large = c.clipboard == Clipboard::kTooLarge;
    clipboard.items = kEarlier;
    SelectionCopier copier(clipboard);
    const CopiedSelection copied = copier.Copy(kKeys, kOwner, "");
    EXPECT_EQ(copied.terms, c.terms);
    EXPECT_EQ(copied.problem, c.problem);
    EXPECT_EQ(clipboard.calls, c.calls);
    EXPECT_EQ(clipboard.items, kEarlier);
    EXPECT_EQ(clipboard.waited_keys, kKeys);
    if (!clipboard.calls.empty() && clipboard.calls.back() == "Restore") {
      EXPECT_EQ(clipboard.owner, kOwner);
    }
  }
}

// Keys sent while the hotkey's are down reach the window as Ctrl+Alt+Shift+C, and the Ctrl
// sent up would release the user's.
TEST(CopySelectionTest, KeysStillHeldSendNothing) {
  FakeClipboard clipboard;
  clipboard.items = kEarlier;
  clipboard.selection = "red wine";
  clipboard.keys_up = false;
  SelectionCopier copier(clipboard);
  const CopiedSelection copied = copier.Copy(kKeys, kOwner, "");
  EXPECT_EQ(copied.terms, std::nullopt);
  EXPECT_EQ(copied.problem, SelectionProblem::kKeysHeld);
  EXPECT_EQ(clipboard.calls, std::vector<std::string>{"WaitForKeysUp 1000"});
  EXPECT_EQ(clipboard.items, kEarlier);
}

// A copy that holds no text (a picture) is no selection, and the clipboard is put back.
TEST(CopySelectionTest, ACopyWithoutTextIsNoSelectionAndIsUndone) {
  FakeClipboard clipboard;
  clipboard.items = kEarlier;
  clipboard.copied = ClipboardItems{{8, "DIB bytes"}};
  SelectionCopier copier(clipboard);
  EXPECT_EQ(copier.Copy({}, kOwner, "").terms, std::nullopt);
  EXPECT_EQ(clipboard.calls.back(), "Restore");
  EXPECT_EQ(clipboard.items, kEarlier);
}

// A 32-bit process may run out of memory reading a large selection.
TEST(CopySelectionTest, TheClipboardComesBackWhenTheReadThrows) {
  FakeClipboard clipboard;
  clipboard.items = kEarlier;
  clipboard.selection = "a very long selection";
  clipboard.on_read = [] { throw std::bad_alloc(); };
  SelectionCopier copier(clipboard);
  EXPECT_THROW(copier.Copy(kKeys, kOwner, ""), std::bad_alloc);
  EXPECT_EQ(clipboard.calls.back(), "Restore");
  EXPECT_EQ(clipboard.items, kEarlier);
  EXPECT_EQ(clipboard.owner, kOwner);
}

// A copy that lands after the wait is undone while it is watched for; its text is not used.
TEST(CopySelectionTest, ALateCopyIsUndoneWithinTwoSeconds) {
  const int polls = kLateCopyMilliseconds / kLateCopyPollMilliseconds;
  const struct Case {
    const char* name;
    int polls_before_landing;
    bool pressed_again;  // the hotkey again before the next poll
    ClipboardItems after;
  } kCases[] = {
      {"at the first poll", 0, false, kEarlier},
      {"at the last poll", polls - 1, false, kEarlier},
      {"after the watch", polls, false, {{FakeClipboard::kTextFormat, "late"}}},
      // Else the next press would take it for its own copy.
      {"before the hotkey is pressed again", 3, true, kEarlier},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeClipboard clipboard;
    clipboard.items = kEarlier;
    clipboard.selection = "late";
    clipboard.late = true;
    SelectionCopier copier(clipboard);
    const CopiedSelection copied = copier.Copy(kKeys, kOwner, "");
    EXPECT_EQ(copied.problem, SelectionProblem::kNothingSelected);
    EXPECT_TRUE(copier.Watching());
    for (int i = 0; i < c.polls_before_landing; ++i) copier.OnTimer();
    EXPECT_EQ(copier.Watching(), c.polls_before_landing < polls);
    clipboard.Land();
    if (c.pressed_again) {
      clipboard.late = false;
      clipboard.selection.reset();
      EXPECT_EQ(copier.Copy(kKeys, kOwner, "").terms, std::nullopt);
    } else {
      copier.OnTimer();
      EXPECT_FALSE(copier.Watching());
    }
    EXPECT_EQ(clipboard.items, c.after);
  }
}

TEST(TerminalsTest, ByClassOrProgramAndTheUsersList) {
  const struct Case {
    const char* name;
    FrontWindow front;
    const char* user_list;
    bool terminal;
  } kCases[] = {
      {"a plain window", {"Edit", "notepad.exe", false}, "", false},
      {"the console", {"ConsoleWindowClass", "powershell.exe", false}, "", true},
      {"Windows Terminal", {"CASCADIA_HOSTING_WINDOW_CLASS", "", false}, "", true},
      {"a Windows Terminal build by its program",
       {"Other", "WindowsTerminal.exe", false},
       "",
       true},
      {"mintty by its class", {"mintty", "bash.exe", false}, "", true},
      {"mintty by its program", {"Other", "mintty.exe", false}, "", true},
      {"PuTTY by its class", {"PuTTY", "", false}, "", true},
      {"KiTTY, its program in capitals", {"Other", "KITTY.EXE", false}, "", true},
      {"ConEmu and Cmder", {"VirtualConsoleClass", "ConEmu64.exe", false}, "", true},
      {"MobaXterm portable", {"Other", "MobaXterm_Personal_23.2.exe", false}, "", true},
      {"Alacritty", {"Window Class", "alacritty.exe", false}, "", true},
      {"WezTerm", {"Other", "wezterm-gui.exe", false}, "", true},
      {"WezTerm by its class", {"org.wezfurlong.wezterm", "", false}, "", true},
      {"SecureCRT", {"Other", "SecureCRT.exe", false}, "", true},
      {"Xshell", {"Other", "Xshell.exe", false}, "", true},
      {"not a name that starts like one", {"PuTTYgen", "puttygen.exe", false}, "", false},
      {"the user's program", {"Other", "myterm.exe", false}, "MyTerm.exe", true},
      {"the user's program without .exe", {"Other", "myterm.exe", false}, "myterm", true},
      {"the user's class", {"MyTermWindow", "x.exe", false}, "mytermwindow", true},
      {"among blanks and empty entries",
       {"Other", "myterm.exe", false},
       " ; a.exe ;myterm.exe ;",
       true},
      {"a part of a name is not it", {"Other", "myterm.exe", false}, "myterm.ex;term", false},
      {"a prefix with a star", {"Other", "myterm-2.exe", false}, "myterm*", true},
      {"a lone star names every window", {"Other", "", false}, "*;", true},
      {"an empty list names nothing", {"Other", "", false}, ";;", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsTerminal(c.front, c.user_list), c.terminal);
  }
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
  EXPECT_EQ(clipboard.waited_keys, kKeys);
  EXPECT_EQ(window.timer, 0);

  bar.events.clear();
  clipboard.selection.reset();
  clipboard.on_front = nullptr;
  tray.OnSelectionHotkey();  // the bar in front already: it stays, and says so
  EXPECT_EQ(bar.events,
            (std::vector<std::string>{"show", "repaint", "activate", "note No text was selected"}));
  EXPECT_EQ(clipboard.items, kEarlier);
  EXPECT_FALSE(tray.Busy());
}

TEST_F(SelectionHotkeyTest, TheLabelSaysWhyNothingWasTaken) {
  const struct Case {
    const char* name;
    bool keys_up;
    bool too_large;
    const char* label;
  } kCases[] = {
      {"keys held", false, false, "note Let go of the keys, then press the hotkey again"},
      {"too large", true, true,
       "note The clipboard holds too much to put back: copy the words first"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    bar.events.clear();
    clipboard.selection = "red wine";
    clipboard.keys_up = c.keys_up;
    clipboard.too_large = c.too_large;
    tray.OnSelectionHotkey();
    ASSERT_FALSE(bar.events.empty());
    EXPECT_EQ(bar.events.back(), c.label);
    EXPECT_EQ(clipboard.items, kEarlier);
  }
}

TEST_F(SelectionHotkeyTest, TheUsersListOfTerminalsIsReadAtEachPress) {
  clipboard.selection = "red wine";
  clipboard.front = {"Other", "myterm.exe", false};
  tray.OnSelectionHotkey();
  EXPECT_EQ(bar.events.back(), "terms red wine");
  settings.values[{"System", "no-copy"}] = "other.exe; MyTerm.exe";
  clipboard.calls.clear();
  tray.OnSelectionHotkey();
  EXPECT_EQ(bar.events.back(), "terms earlier text");
  EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"WaitForKeysUp 1000", "Front", "ReadText"}));
}

// The tray window's timer runs while a late copy is watched for, and undoes it.
TEST_F(SelectionHotkeyTest, ALateCopyIsUndoneOnTheTraysTimer) {
  clipboard.selection = "late";
  clipboard.late = true;
  tray.OnSelectionHotkey();
  EXPECT_EQ(bar.events.back(), "note No text was selected");
  EXPECT_EQ(window.timer, kLateCopyPollMilliseconds);
  tray.OnTimer();
  EXPECT_EQ(window.timer, kLateCopyPollMilliseconds);
  clipboard.Land();
  tray.OnTimer();
  EXPECT_EQ(window.timer, 0);
  EXPECT_EQ(clipboard.items, kEarlier);
}

TEST_F(SelectionHotkeyTest, DroppedWhileTheMenuOrACommandRuns) {
  clipboard.selection = "red wine";
  window.on_popup = [this](const MenuState&) {
    tray.OnSelectionHotkey();
    // Choosing About lets the same right click go on to the dialog, where the hotkey is pressed a
    // second time.
    return std::optional<MenuItem>(MenuItem::About);
  };
  about.while_open = [this] { tray.OnSelectionHotkey(); };
  tray.OnNotify(kRightButtonDown);
  EXPECT_EQ(about.shown, 1);
  // Not even the wait for the keys has begun: a press while busy is dropped before the clipboard
  // is touched, and not kept for later.
  EXPECT_TRUE(clipboard.calls.empty());
  EXPECT_EQ(bar.events, std::vector<std::string>{"load"});  // the right click's
}

}  // namespace
}  // namespace querlo::tray_test
