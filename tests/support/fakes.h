// Recording fakes of the toolkit, the window system, the settings store and the files.
// Geometry is kept in twips exactly as set, unless a test asks for snapping.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bar/terms_drop_down.h"
#include "browsers/installed_browsers.h"
#include "links/link_text.h"
#include "platform/default_browser.h"
#include "platform/file_system.h"
#include "platform/toolkit.h"
#include "platform/window_system.h"
#include "settings/settings_store.h"
#include "suggest/suggest_controller.h"

namespace querlo::fakes {

// Stands in for the screen, the window system, the settings, the files, the browser and the
// suggestion requests, so that a test can run the program's code against plain memory. Fields the
// test sets beforehand decide what the calls answer, and what the calls bring is kept in vectors,
// counters and flags to be checked afterwards. The std::function hooks run in the middle of a
// call, where a test can look at half-finished state, change an answer or call back into the
// program. No time passes and no input comes by itself: clicks, timer expiries and answers to
// requests happen when a test makes them.
struct Message {
  MsgIcon icon;
  MsgButtons buttons;
  std::string title;
  std::string text;
};

class FakeUi : public Ui {
 public:
  std::vector<Message> messages;
  MsgAnswer answer = MsgAnswer::Yes;  // what a Yes/No box answers
  // Keeping the whole sequence lets a test see that each true is paired with a later false, which
  // a single flag would hide.
  std::vector<bool> cursor;           // every SetWaitCursor call, in order
  int pumps = 0;
  std::function<void()> on_pump;     // runs inside PumpEvents, to simulate re-entry
  std::function<void()> on_message;  // runs inside MessageBox
  double tpp_x = 15, tpp_y = 15;
  // In twips: at 15 twips a pixel this is 1024 by 768 pixels. A test that changes tpp_x or tpp_y
  // changes the pixel size of the screen too, unless it sets these as well.
  int screen_width = 15360, screen_height = 11520;
  bool ended = false;

  // The box is recorded before on_message runs, so the hook finds the box it is called for in
  // messages.back().
  MsgAnswer MessageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                       const std::string& text) override {
    messages.push_back({icon, buttons, title, text});
    if (on_message) on_message();
    // `answer` is read after the hook, which can therefore choose the answer for this very box. A
    // box with only an OK button gives Ok whatever `answer` holds.
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : answer;
  }
  void SetWaitCursor(bool on) override { cursor.push_back(on); }
  void PumpEvents() override {
    // Counted before the hook runs, so a hook can wait for, say, pumps == 3. A hook that leads
    // back into PumpEvents is entered again, and it alone must end that recursion.
    ++pumps;
    if (on_pump) on_pump();
  }
  double TwipsPerPixelX() const override { return tpp_x; }
  double TwipsPerPixelY() const override { return tpp_y; }
  int ScreenWidth() const override { return screen_width; }
  int ScreenHeight() const override { return screen_height; }
  void EndProgram() override { ended = true; }
};

// One body of geometry and visibility for the controls and the form: Base is the toolkit interface
// to fill in, and the derived fakes add only what is particular to their kind.
template <class Base>
class FakeControl : public Base {
 public:
  // Stays 0 until a test gives it a value; tests that check which window a call was made for need
  // to set distinct ones.
  WindowHandle handle = 0;
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  // When set, every position and size snaps to the nearest multiple of it, as a front end
  // that keeps whole pixels does (15 at 96 DPI).
  int snap = 0;

  WindowHandle Handle() const override { return handle; }
  int Left() const override { return left; }
  int Top() const override { return top; }
  int Width() const override { return width; }
  int Height() const override { return height; }
  bool SetLeft(int v) override { return Set(left, v, true); }
  bool SetTop(int v) override { return Set(top, v, true); }
  bool SetWidth(int v) override { return Set(width, v, false); }
  bool SetHeight(int v) override { return Set(height, v, false); }
  bool Visible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }

 private:
  // Shared by the four setters. A refused value returns false and leaves the field as it was. A
  // snapped value still returns true, so a caller learns the real position or size only by reading
  // it back.
  bool Set(int& field, int value, bool may_be_negative) {
    // Tested before any snapping: a width of -1 is refused even though it would round to 0 with
    // snap at 15. Positions may be negative, for a window partly off the screen.
    if (!may_be_negative && value < 0) return false;
    // With snap at 15, 100 becomes 7 * 15 = 105 and -8 becomes -15, since lround goes to the
    // nearest whole number on either side of zero. The division is done in double because integer
    // division would cut the fraction off first.
    field =
        snap > 0 ? static_cast<int>(std::lround(static_cast<double>(value) / snap)) * snap : value;
    return true;
  }
};

// Models a list whose Click follows a selection made by code as well as one made by the user,
// which is why program code that selects an item can find its own click handler running inside the
// call.
class FakeList : public FakeControl<ListControl> {
 public:
  std::vector<std::string> items;
  // -1 means no selection. Writing this field directly moves the selection without a Click, which
  // SetSelectedIndex cannot do.
  int selected = -1;
  int clicks = 0;  // clicks raised by code
  std::function<void()> on_click;

  void SetClickHandler(std::function<void()> handler) override { on_click = std::move(handler); }
  // Drops the selection along with the items, so it never points past the end, and raises no
  // Click.
  void Clear() override {
    items.clear();
    selected = -1;
  }
  void Add(const std::string& text) override { items.push_back(text); }
  int Count() const override { return static_cast<int>(items.size()); }
  std::string Item(int index) const override {
    // An index outside the list, -1 included, gives an empty string, so asking for the item at
    // SelectedIndex() is allowed when nothing is selected.
    return index >= 0 && index < Count() ? items[static_cast<std::size_t>(index)] : std::string();
  }
  int SelectedIndex() const override { return selected; }
  bool SetSelectedIndex(int index) override {
    // -1 is accepted and clears the selection. Anything else outside the list is refused without a
    // Click and without touching the selection.
    if (index < -1 || index >= Count()) return false;
    // Set before the handler runs, so that the handler reads the new selection. The Click is
    // raised even when the index is the one already selected.
    selected = index;
    ++clicks;
    if (on_click) on_click();
    return true;
  }
  // A pick by the user: the selection changes, then the Click runs.
  void UserPick(int index) { SetSelectedIndex(index); }
};

class FakeLabel : public FakeControl<LabelControl> {
 public:
  std::string text;
  Colour back = 0, fore = 0;
  bool bold = false;
  int refreshes = 0;
  // Holds passing texts, such as progress lines, that `text` has lost by the time the test looks;
  // the same text set twice appears twice.
  std::vector<std::string> shown;  // every text set, in order

  std::string Text() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    shown.push_back(t);
  }
  Colour BackColour() const override { return back; }
  Colour ForeColour() const override { return fore; }
  bool SetBackColour(Colour c) override { return SetColour(back, c); }
  bool SetForeColour(Colour c) override { return SetColour(fore, c); }
  void SetBold(bool b) override { bold = b; }
  void Refresh() override { ++refreshes; }

  // Valid: 0x00BBGGRR, or a system colour index 0..30.
  static bool ValidColour(Colour c) {
    // The two ranges do not meet: 0x00FFFFFF passes the first test, 0x8000000F (index 15) the
    // second, while 0x01000000 and 0x8000001F (index 31) fail both.
    return (c & 0xFF000000u) == 0 || (c >= 0x80000000u && c <= 0x8000001Eu);
  }

 private:
  static bool SetColour(Colour& field, Colour c) {
    // A refused colour leaves the old one in place, so a test can check both the false result and
    // the unchanged field.
    if (!ValidColour(c)) return false;
    field = c;
    return true;
  }
};

class FakeText : public FakeControl<TextControl> {
 public:
  std::string text;
  // -1 tells "never selected" from a real Select(0, 0), which puts the caret at the start.
  int sel_start = -1, sel_length = -1;
  bool focused = false;
  std::string Text() const override { return text; }
  void Select(int start, int length) override {
    sel_start = start;
    sel_length = length;
  }
  bool SetFocus() override {
    // Nothing here sets it back to false; a test that waits for a second SetFocus has to clear it
    // in between.
    focused = true;
    return true;
  }
  // As the edit control does, a text set by code is announced as a change too.
  void SetText(const std::string& t) override {
    // Stored before on_change runs, so the handler reads the new text. The change is announced
    // even when the text is the same, and a handler that calls SetText itself is entered again.
    text = t;
    if (on_change) on_change();
  }
  // What typing does: the text, then the change.
  void Type(const std::string& t) { SetText(t); }
  std::function<void()> on_change;
};

class FakeButton : public FakeControl<ButtonControl> {
 public:
  bool is_default = false;
  void SetDefault(bool d) override { is_default = d; }
};

class FakeDropDown : public DropDownView {
 public:
  bool shown = false;
  std::vector<std::string> first, second;
  int highlight = -1;
  // Replaces both lists and drops the highlight, as an index into the old lists would mean nothing
  // in the new ones.
  void Show(const std::vector<std::string>& f, const std::vector<std::string>& s) override {
    shown = true;
    first = f;
    second = s;
    highlight = -1;
  }
  // Kept as given, with no check against the lists, so a test sees an index that is out of range
  // too.
  void Highlight(int index) override { highlight = index; }
  void Hide() override {
    // The lists are left as last shown, so a test can still read them after the drop-down has
    // closed.
    shown = false;
    highlight = -1;
  }
};

struct Outline {
  int left, top, right, bottom, pen;
  Colour colour;
};

// A form without borders or a caption: its inner size is its whole size. Drawing is only recorded,
// in the coordinates passed in, and Repaint only counts, neither emptying `drawn` nor causing any
// painting.
class FakeForm : public FakeControl<FormWindow> {
 public:
  double tpp_x = 15, tpp_y = 15;
  Colour back = 0x8000000Fu;  // button face
  std::vector<Outline> drawn;
  int repaints = 0;
  // Filled by Show and Hide alone; SetVisible changes `visible` without leaving a trace here.
  std::vector<std::string> events;  // "show", "hide"

  void Show() override {
    visible = true;
    events.push_back("show");
  }
  void Hide() override {
    visible = false;
    events.push_back("hide");
  }
  int InnerWidth() const override { return width; }
  int InnerHeight() const override { return height; }
  // The cast drops the fraction: a width of 1000 twips at 15 a pixel is 66.67 and gives 66 pixels.
  int InnerWidthPixels() const override { return static_cast<int>(width / tpp_x); }
  int InnerHeightPixels() const override { return static_cast<int>(height / tpp_y); }
  Colour BackColour() const override { return back; }
  double TwipsPerPixelX() const override { return tpp_x; }
  double TwipsPerPixelY() const override { return tpp_y; }
  void DrawOutline(int l, int t, int r, int b, int pen, Colour colour) override {
    drawn.push_back({l, t, r, b, pen, colour});
  }
  void Repaint() override { ++repaints; }
};

// Each call leaves its name in `calls`, which shows the order across different functions, and most
// also leave their arguments in a vector of their own, which shows what was asked.
class FakeWindowSystem : public WindowSystem {
 public:
  std::vector<std::string> calls;  // a readable trace of every call
  std::vector<std::pair<NotifyAction, NotifyIconData>> notify;
  std::vector<std::pair<WindowHandle, std::string>> opened;
  struct Pos {
    WindowHandle window;
    bool topmost;
    int x, y, cx, cy;
    bool activate;
  };
  std::vector<Pos> positions;
  // In pixels, not twips: the 1024 by 768 of FakeUi's default screen less 28 at the bottom.
  PixelRect work_area{0, 0, 1024, 740};
  std::vector<std::pair<std::string, HelpCommand>> help;
  HelpFailure help_result;
  std::vector<OpenFileRequest> dialogs;
  // False plays a user who cancels, so a test that wants a file chosen must set this and
  // dialog_path.
  bool dialog_ok = false;
  std::string dialog_path;
  std::function<void()> on_dialog;
  std::vector<WindowHandle> drags;      // the window of every BeginCaptionDrag
  std::vector<WindowHandle> dropdowns;  // the list of every ShowDropDown

  struct Balloon {
    WindowHandle window;
    unsigned id;
    std::string title, text;
    BalloonIcon icon;
  };
  std::vector<Balloon> balloons;
  struct HotkeyCall {
    WindowHandle window;
    int id;
    unsigned modifiers, key;
  };
  std::vector<HotkeyCall> hotkeys;  // every RegisterHotKey
  HotkeyResult hotkey_result = HotkeyResult::Registered;
  std::vector<HotkeyResult> hotkey_results;  // answers in turn, before hotkey_result
  std::vector<std::pair<WindowHandle, int>> unregistered;

  void ShowBalloon(WindowHandle window, unsigned id, BalloonIcon icon, const std::string& title,
                   const std::string& text) override {
    calls.push_back("ShowBalloon");
    balloons.push_back({window, id, title, text, icon});
  }
  HotkeyResult RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                              unsigned key) override {
    calls.push_back("RegisterHotKey");
    hotkeys.push_back({window, id, modifiers, key});
    // The call has just been added, so size() is its number counted from 1. With two answers
    // listed, calls 1 and 2 take entries 0 and 1, and call 3 falls through to hotkey_result.
    // Clearing `hotkeys` starts the list of answers again.
    if (hotkeys.size() <= hotkey_results.size()) return hotkey_results[hotkeys.size() - 1];
    return hotkey_result;
  }
  void UnregisterHotKey(WindowHandle window, int id) override {
    calls.push_back("UnregisterHotKey");
    unregistered.emplace_back(window, id);
  }
  bool NotifyIcon(NotifyAction action, const NotifyIconData& data) override {
    calls.push_back("NotifyIcon");
    notify.emplace_back(action, data);
    return true;
  }
  void ShellOpen(WindowHandle owner, const std::string& target) override {
    calls.push_back("ShellOpen " + target);
    opened.emplace_back(owner, target);
    // Runs after the opening is recorded, so a re-entrant call made from the hook comes later in
    // `calls`.
    if (on_shell_open) on_shell_open();
  }
  std::function<void()> on_shell_open;  // runs inside ShellOpen, as the shell's own box would
  void SetWindowPos(WindowHandle w, bool topmost, int x, int y, int cx, int cy,
                    bool activate) override {
    // The trace tells only the topmost state apart; position, size and activation have to be read
    // from `positions`.
    calls.push_back(topmost ? "SetWindowPos topmost" : "SetWindowPos notopmost");
    positions.push_back({w, topmost, x, y, cx, cy, activate});
  }
  PixelRect WorkArea() override {
    calls.push_back("WorkArea");
    return work_area;
  }
  void ReleaseCapture() override { calls.push_back("ReleaseCapture"); }
  void BeginCaptionDrag(WindowHandle w) override {
    calls.push_back("BeginCaptionDrag");
    drags.push_back(w);
  }
  void ShowDropDown(WindowHandle list) override {
    calls.push_back("ShowDropDown");
    dropdowns.push_back(list);
  }
  HelpFailure WinHelp(WindowHandle, const std::string& file, HelpCommand command) override {
    calls.push_back("WinHelp");
    help.emplace_back(file, command);
    return help_result;
  }
  bool GetOpenFileName(const OpenFileRequest& request, std::string& path) override {
    calls.push_back("GetOpenFileName");
    dialogs.push_back(request);
    // The request is already recorded, and dialog_ok and dialog_path are read only afterwards, so
    // the hook can inspect the request and decide the answer to it.
    if (on_dialog) on_dialog();
    // A cancelled dialog leaves the caller's path untouched.
    if (dialog_ok) path = dialog_path;
    return dialog_ok;
  }
};

class FakeSettings : public SettingsStore {
 public:
  std::map<std::tuple<std::string, std::string>, std::string> values;  // (section, key)
  std::vector<std::string> writes;  // "section/key=text", in order

  std::string Read(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& fallback) override {
    // The application name is not part of the map's key. Under any name but kAppName, reads give
    // the fallback and writes and removals do nothing, so code using a wrong name shows up as
    // settings that do not stick.
    if (app != kAppName) return fallback;
    auto it = values.find({section, key});
    // A value stored as an empty string is returned as such; the fallback is for a missing key
    // only.
    return it == values.end() ? fallback : it->second;
  }
  void Write(const std::string& app, const std::string& section, const std::string& key,
             const std::string& text) override {
    if (app != kAppName) return;
    values[{section, key}] = text;
    writes.push_back(section + "/" + key + "=" + text);
  }
  void Remove(const std::string& app, const std::string& section, const std::string& key) override {
    if (app != kAppName) return;
    values.erase({section, key});
    // Logged even when there was no such key, so `removals` tells what was asked for and Has()
    // tells what is left.
    removals.push_back(section + "/" + key);
  }
  std::vector<std::string> removals;  // "section/key", in order
  std::vector<std::string> Keys(const std::string& app, const std::string& section) override {
    std::vector<std::string> keys;
    if (app != kAppName) return keys;
    // The map is sorted by section and then key, so the keys come in alphabetical order, not in
    // the order they were written.
    for (const auto& [name, text] : values)
      if (std::get<0>(name) == section) keys.push_back(std::get<1>(name));
    return keys;
  }
  // Value by value, through Remove, as the registry does it.
  void RemoveAll(const std::string& app, const std::string& section) override {
    // Keys returns a copy, which is what allows Remove to erase from `values` while this loop
    // runs. Each key therefore also lands in `removals`.
    for (const std::string& key : Keys(app, section)) Remove(app, section, key);
  }

  // Tells a key stored with an empty text from one that is absent, which Read with an empty
  // fallback cannot.
  bool Has(const std::string& section, const std::string& key) const {
    return values.count({section, key}) != 0;
  }
};

// Files held in memory: path -> bytes. A path listed in `unreadable` exists but cannot be read.
// Legacy text as ISO 8859-1: every byte is the character of the same number.
class Latin1CodePage : public LegacyCodePage {
 public:
  std::string ToUtf8(std::string_view bytes) const override {
    std::string text;
    for (const char byte : bytes) {
      // Where char is signed, a byte such as 0xE9 is negative and would pass the test for ASCII
      // below; the cast keeps it at 233.
      const auto code = static_cast<unsigned char>(byte);
      if (code < 0x80) {
        text += byte;
      } else {
        // Two UTF-8 bytes hold every code from 0x80 to 0xFF. For 0xE9, the top two bits give 0xC0
        // | 3 = 0xC3 and the low six give 0x80 | 0x29 = 0xA9, which is é.
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
      }
    }
    return text;
  }
};

class FakeFiles : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  // Only the presence of the path counts; the bool is not looked at, so an entry set to false
  // still makes the file unreadable.
  std::map<std::string, bool> unreadable;
  // Counts failed reads as well as good ones; mutable because Read is const in the interface.
  mutable int reads = 0;

  bool Exists(const std::string& path) const override { return files.count(path) != 0; }
  ReadResult Read(const std::string& path, std::uint64_t max_bytes,
                  std::string& bytes) const override {
    ++reads;
    // Emptied first, so that a failed read cannot leave the bytes of an earlier file in the
    // caller's buffer.
    bytes.clear();
    auto it = files.find(path);
    if (it == files.end() || unreadable.count(path)) return ReadResult::Unreadable;
    // The limit is inclusive: a file of exactly max_bytes is read.
    if (it->second.size() > max_bytes) return ReadResult::TooLarge;
    bytes = it->second;
    return ReadResult::Done;
  }
  // A file without a stamp here has one that is never settled, so every reading of it looks
  // through it afresh, whatever the test changed in between.
  std::map<std::string, FileStamp> stamps;
  ReadResult ReadStamped(const std::string& path, std::uint64_t max_bytes, std::string& bytes,
                         FileStamp& stamp, ReadRoom room) const override {
    const auto it = stamps.find(path);
    // The stamp comes from `stamps` alone and does not follow the bytes: a test that stamps a file
    // and then changes it must change the stamp as well if the change is to show. It is set even
    // when the read then fails.
    stamp = it == stamps.end() ? FileStamp{} : it->second;
    const auto file = files.find(path);
    if (file != files.end())
      bytes.reserve(static_cast<std::size_t>(CapacityFor(file->second.size(), room)));
    // Going through Read keeps the rules for missing, unreadable and oversized files in one place
    // and counts this as one read.
    return Read(path, max_bytes, bytes);
  }
};

// The https handler as the registry would give it, and the processes started.
class FakeBrowser : public DefaultBrowser {
 public:
  // Empty stands for a system that gives no https handler.
  std::optional<std::string> open_command;
  bool starts = true;
  mutable std::vector<std::pair<std::string, std::string>> started;  // program, command line

  std::optional<std::string> HttpsOpenCommand() const override { return open_command; }
  bool StartProcess(const std::string& program, const std::string& command_line) const override {
    // Recorded before the answer, so a start that fails is still seen as an attempt.
    started.emplace_back(program, command_line);
    return starts;
  }
};

// The browsers registered, and the user's folders their profiles are read from.
class FakeBrowserRegistry : public browsers::BrowserRegistry {
 public:
  std::vector<browsers::InstalledBrowser> installed;
  browsers::UserFolders folders;
  std::vector<browsers::InstalledBrowser> Installed() const override { return installed; }
  browsers::UserFolders Folders() const override { return folders; }
};

// The bar's suggestion timer, run by hand: Fire() is its expiry.
class FakeSuggestTimer : public suggest::SuggestTimer {
 public:
  int running_ms = 0;  // 0: stopped
  // Starting a running timer just replaces its time; nothing counts down, and running_ms keeps the
  // last interval asked for.
  void Start(int milliseconds) override { running_ms = milliseconds; }
  void Stop() override { running_ms = 0; }
};

// The requests started and cancelled; answers are handed to the bar by the test.
class FakeSuggestTransport : public suggest::SuggestTransport {
 public:
  std::vector<std::pair<suggest::RequestId, std::string>> started;
  std::vector<suggest::RequestId> cancelled;
  void Start(suggest::RequestId id, const std::string& address) override {
    started.emplace_back(id, address);
  }
  // Leaves `started` as it is, so the requests still open are those started and not found here.
  // The id is not checked against the started ones.
  void Cancel(suggest::RequestId id) override { cancelled.push_back(id); }
};

}  // namespace querlo::fakes
