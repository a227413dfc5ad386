// Start-up: the single-instance rule, the tray form's load and the link-file resolution, the
// chooser, and the icon's registration.
#include <cstring>

#include "tray_fakes.h"

namespace querlo::tray_test {
namespace {

using fakes::Message;

// Start-up runs here against fakes, mostly through Main, and the tests check which link file it
// settles on, what it writes back and what it asks of the notification area. Main(true) ends the
// program at once. Main(false) hides the tray form, adds the icon, lets events run, then looks for
// the stored path, then Main.txt, and finally asks the user. Files and settings must be in place
// before Main is called, so these tests use the bare fixture, not StartWithDefault. Hooks on the
// pump, message box and dialog let a test look in, or send clicks, halfway through.
const std::string kStored = "D:\\Links\\Search.txt";

struct Resolution {
  const char* name;
  // Absent and empty are separate rows, though both lead to the default without a write.
  std::optional<std::string> stored;  // System/Links; nothing: absent
  bool stored_exists;
  bool default_exists;
  std::string expected_link_file;
  // Empty means that nothing may be written.
  std::vector<std::string> expected_writes;
};

void PrintTo(const Resolution& c, std::ostream* os) {
  *os << c.name;
}

class ResolutionTest : public TrayFixture, public ::testing::WithParamInterface<Resolution> {};

TEST_P(ResolutionTest, FindsTheLinkFileAndWritesOnlyAReplacedOne) {
  const Resolution& c = GetParam();
  // The absent row must leave the key out altogether; storing an empty string would make it the
  // same as the empty row.
  if (c.stored) settings.values[{"System", "Links"}] = *c.stored;
  if (c.stored_exists) AddFile(kStored);
  if (c.default_exists) AddFile(kDefaultPath);

  EXPECT_TRUE(tray.Main(false));

  EXPECT_EQ(globals.link_file, c.expected_link_file);
  EXPECT_EQ(settings.writes, c.expected_writes);
  // Each row has at least one of the two files, so the user is never asked.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ws.dialogs.empty());
  EXPECT_FALSE(bar.loaded);  // the bar waits for the first click
  EXPECT_EQ(globals.help_file, kHelpPath);
}

// StoredExists has both files present, which shows that the stored path wins. Only
// StoredMissingDefaultWritten writes: its stored path has no file, so Main.txt takes its place in
// the settings.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionTest,
    ::testing::Values(
        Resolution{"StoredExists", kStored, true, true, kStored, {}},
        Resolution{"AbsentDefaultUsedNotWritten", std::nullopt, false, true, kDefaultPath, {}},
        Resolution{"EmptyDefaultUsedNotWritten", std::string(), false, true, kDefaultPath, {}},
        Resolution{"StoredMissingDefaultWritten",
                   kStored,
                   false,
                   true,
                   kDefaultPath,
                   {std::string("System/Links=") + kDefaultPath}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TrayFixture, NeitherFileNamesTheDefaultThenTheChooserPickWritesTheLink) {
  settings.values[{"System", "Links"}] = kStored;
  ws.dialog_ok = true;
  ws.dialog_path = "E:\\Picked.txt";
  // Only the picked file exists; the stored path and Main.txt are both missing, which is what
  // brings up the chooser.
  AddFile("E:\\Picked.txt");

  ASSERT_TRUE(tray.Main(false));

  ASSERT_EQ(ui.messages.size(), 1u);
  const Message& m = ui.messages[0];
  EXPECT_EQ(m.icon, MsgIcon::Stop);
  EXPECT_EQ(m.buttons, MsgButtons::Ok);
  EXPECT_EQ(m.title, "Querlo");
  // The message names the default path, although the stored one was missing as well.
  EXPECT_EQ(m.text, std::string("Missing Database Link File:") + kDefaultPath);
  ASSERT_EQ(ws.dialogs.size(), 1u);
  EXPECT_EQ(ws.dialogs[0].title, "Querlo Link File To Open");
  EXPECT_EQ(globals.link_file, "E:\\Picked.txt");
  // A single write: the default that was tried in between is not stored, only the user's pick.
  EXPECT_EQ(settings.writes, std::vector<std::string>{"System/Links=E:\\Picked.txt"});
  // The chosen file is loaded into the bar at once; a left click is still needed to count.
  EXPECT_TRUE(bar.loaded);
  EXPECT_TRUE(bar.visible);
  EXPECT_EQ(bar.loaded_with, "E:\\Picked.txt");
  EXPECT_FALSE(globals.query_loaded);
}

TEST_F(TrayFixture, CancelledChooserAtStartUpLeavesNoLinkFileAndTheIcon) {
  ASSERT_TRUE(tray.Main(false));

  EXPECT_EQ(ws.dialogs.size(), 1u);
  EXPECT_EQ(globals.link_file, "");
  EXPECT_TRUE(settings.writes.empty());
  EXPECT_FALSE(bar.loaded);
  EXPECT_TRUE(tray.IconAdded());
  EXPECT_FALSE(ui.ended);

  // The first click then loads the bar, whose load ends the program.
  tray.OnNotify(kLeftButtonDown);
  // The bar's load finds a blank link file and calls EndProgram instead of showing anything.
  EXPECT_TRUE(ui.ended);
}

TEST_F(TrayFixture, ClicksWhileStartUpIsAskingForTheFileAreDropped) {
  // A left click here would load the bar with no link file, ending the program under the
  // open chooser.
  ui.on_pump = [&] { tray.OnNotify(kLeftButtonDown); };
  // With the pump and dialog hooks, this sends a click during every wait of start-up, so the busy
  // state has to cover the whole of it, not just one step.
  ui.on_message = [&] { tray.OnNotify(kRightButtonDown); };
  ws.on_dialog = [&] { tray.OnNotify(kLeftButtonDown); };
  ws.dialog_ok = true;
  ws.dialog_path = "E:\\Picked.txt";

  ASSERT_TRUE(tray.Main(false));

  EXPECT_FALSE(ui.ended);
  EXPECT_TRUE(window.popups.empty());
  EXPECT_EQ(bar.loads, 1);  // only Open Link File's own load
  // A dropped notification is still recorded as the last message; it just has no effect.
  EXPECT_EQ(tray.LastMessage(), kLeftButtonDown);
  EXPECT_FALSE(tray.Busy());

  ui.on_pump = nullptr;
  tray.OnNotify(kLeftButtonDown);
  EXPECT_TRUE(globals.query_loaded);
}

TEST_F(TrayFixture, LoadHidesRegistersTheIconThenLetsEventsRunBeforeReading) {
  AddFile(kDefaultPath);
  std::vector<std::string> order;
  ui.on_pump = [&] {
    order.push_back("pump, notify requests: " + std::to_string(ws.notify.size()) +
                    ", hides: " + std::to_string(window.hides));
  };
  ASSERT_TRUE(tray.Main(false));
  // One entry means one pump, and its counts show that the icon request and the hide both came
  // before it.
  EXPECT_EQ(order, std::vector<std::string>{"pump, notify requests: 1, hides: 1"});
}

TEST_F(TrayFixture, SecondInstanceEndsAtOnceTouchingNothing) {
  AddFile(kDefaultPath);
  globals.query_loaded = true;

  EXPECT_FALSE(tray.Main(true));

  EXPECT_TRUE(ui.ended);
  EXPECT_TRUE(ws.calls.empty());
  EXPECT_TRUE(settings.writes.empty());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.pumps, 0);
  EXPECT_EQ(window.hides, 0);
  EXPECT_EQ(globals.link_file, "");
  // Still empty, so the second instance stopped before Main's own assignments as well as before
  // the load.
  EXPECT_EQ(globals.help_file, "");
}

TEST_F(TrayFixture, MainClearsQueryLoadedAndSetsTheHelpFileAfterTheLoad) {
  AddFile(kDefaultPath);
  globals.query_loaded = true;
  // A value the program never sets, so that a pump that did not run cannot pass for an empty help
  // file.
  std::string help_during_load = "unset";
  ui.on_pump = [&] { help_during_load = globals.help_file; };
  ASSERT_TRUE(tray.Main(false));
  EXPECT_FALSE(globals.query_loaded);
  EXPECT_EQ(help_during_load, "");
  EXPECT_EQ(globals.help_file, kHelpPath);
}

TEST_F(TrayFixture, ChooserRequestAndItsAnswer) {
  ws.dialog_ok = true;
  // The length is given because the text holds a NUL, where a plain literal would be cut short. 25
  // is 19 characters up to the second space, the NUL, "junk" and the literal's own terminator.
  ws.dialog_path = std::string("E:\\My Links\\a.txt  \0junk", 25);
  window.active = 0x3003;

  tray.OpenLinkFile();

  ASSERT_EQ(ws.dialogs.size(), 1u);
  const OpenFileRequest& r = ws.dialogs[0];
  // The owner is whichever window is active, not the tray's own handle, 0x1001.
  EXPECT_EQ(r.owner, 0x3003u);
  // 17 counts "Text Files", "*.txt" and a NUL after each. The string's own terminator adds the
  // second closing NUL that ends a Win32 filter list.
  EXPECT_EQ(r.filter, std::string("Text Files\0*.txt\0", 17));
  EXPECT_EQ(r.filter_index, 1u);
  EXPECT_EQ(r.initial_buffer, std::string(256, ' '));
  // 259 * 3 = 777, plus one byte for the terminating NUL.
  EXPECT_EQ(r.buffer_size, 778u);  // room for 259 characters of three bytes each
  EXPECT_EQ(r.initial_directory, kAppDir);
  EXPECT_EQ(r.title, "Querlo Link File To Open");
  EXPECT_EQ(r.flags, 6144u);
  EXPECT_EQ(r.default_extension, "txt");
  // Up to the first NUL, nothing trimmed.
  EXPECT_EQ(globals.link_file, "E:\\My Links\\a.txt  ");

  // With no window of ours active the chooser still opens, unowned.
  window.active = 0;
  tray.OpenLinkFile();
  ASSERT_EQ(ws.dialogs.size(), 2u);
  EXPECT_EQ(ws.dialogs[1].owner, 0u);
}

TEST_F(TrayFixture, CancelledChooserChangesNothing) {
  globals.link_file = "E:\\Old.txt";
  ws.dialog_ok = false;
  ws.dialog_path = "E:\\Ignored.txt";  // a failed dialog's buffer is not used

  tray.OpenLinkFile();

  EXPECT_EQ(globals.link_file, "E:\\Old.txt");
  EXPECT_TRUE(settings.writes.empty());
  EXPECT_TRUE(bar.events.empty());
  // Accepting a file pumps after the unload and after the load; cancelling returns before either.
  EXPECT_EQ(ui.pumps, 0);
}

TEST_F(TrayFixture, UpdateRegistersThenModifiesThenRemovesOnce) {
  tray.Update(false);  // no icon yet: no request
  EXPECT_TRUE(ws.notify.empty());

  tray.Update(true);
  // The same call again, but now an icon exists, so it becomes a Modify rather than a second Add.
  tray.Update(true);
  ASSERT_EQ(ws.notify.size(), 2u);
  EXPECT_EQ(ws.notify[0].first, NotifyAction::Add);
  EXPECT_EQ(ws.notify[1].first, NotifyAction::Modify);
  const NotifyIconData& d = ws.notify[0].second;
  EXPECT_EQ(d.window, window.handle);
  EXPECT_EQ(d.id, 1u);
  EXPECT_EQ(d.flags, 7u);
  EXPECT_EQ(d.callback_message, 512u);
  EXPECT_EQ(d.icon, window.icon);
  std::string expected_tip = std::string("Querlo 2.1") + '\0';
  // "Querlo 2.1" and its NUL take 11 of the 64 bytes, so 53 spaces follow. The check below covers
  // the full array, including what lies after the NUL.
  expected_tip.append(64 - expected_tip.size(), ' ');
  EXPECT_EQ(std::string(d.tip, sizeof d.tip), expected_tip);

  tray.Update(false);
  // The icon is already gone, so this sends nothing and the count stays at three.
  tray.Update(false);
  ASSERT_EQ(ws.notify.size(), 3u);
  EXPECT_EQ(ws.notify[2].first, NotifyAction::Delete);
  EXPECT_EQ(ws.notify[2].second.id, 1u);
  EXPECT_EQ(ws.notify[2].second.icon, window.icon);  // the last registration's values
  EXPECT_FALSE(tray.IconAdded());
}

TEST_F(TrayFixture, RecreatedNotificationAreaGetsTheIconAddedAgain) {
  tray.OnTaskbarCreated();  // before the load: the load adds it
  EXPECT_TRUE(ws.notify.empty());

  tray.Update(true);
  // The tray still counts its icon as added, and an ordinary update would send Modify. The new
  // notification area does not have the icon, so this must send Add.
  tray.OnTaskbarCreated();
  ASSERT_EQ(ws.notify.size(), 2u);
  EXPECT_EQ(ws.notify[1].first, NotifyAction::Add);
  EXPECT_TRUE(tray.IconAdded());

  tray.Update(true);  // later updates modify the new icon
  EXPECT_EQ(ws.notify.back().first, NotifyAction::Modify);

  tray.Unload();  // removed for good: nothing to restore
  // Counted after the removal, so the comparison isolates what the last call sends.
  const std::size_t requests = ws.notify.size();
  tray.OnTaskbarCreated();
  EXPECT_EQ(ws.notify.size(), requests);
}

// The notification area's monitor changed its DPI: the icon of the new size replaces the old in
// the registration; with no icon registered, nothing is asked.
TEST_F(TrayFixture, AnIconOfANewSizeReplacesTheRegisteredOne) {
  tray.OnIconChanged();
  EXPECT_TRUE(ws.notify.empty());
  tray.Update(true);
  window.icon = 0x2003;
  tray.OnIconChanged();
  ASSERT_EQ(ws.notify.size(), 2u);
  EXPECT_EQ(ws.notify[1].first, NotifyAction::Modify);
  EXPECT_EQ(ws.notify[1].second.icon, WindowHandle{0x2003});
}

TEST_F(TrayFixture, ActivationHidesTheTrayForm) {
  tray.OnActivate();
  EXPECT_EQ(window.hides, 1);
}

// Dividing by the twips per pixel gives back the message: 513 * 15 = 7695, and 7695 / 15 = 513.
// Ties go to the even number, so 512.5 gives 512, where rounding half up would give 513, a
// different message.
TEST(MouseMessageFromTwips, RoundsHalfToEven) {
  EXPECT_EQ(MouseMessageFromTwips(513 * 15.0, 15), 513);
  EXPECT_EQ(MouseMessageFromTwips(516 * 12.0, 12), 516);
  EXPECT_EQ(MouseMessageFromTwips(7702.5, 15), 514);  // 513.5
  EXPECT_EQ(MouseMessageFromTwips(7687.5, 15), 512);  // 512.5
  EXPECT_EQ(MouseMessageFromTwips(7700, 15), 513);    // 513.33
  // With zero twips per pixel the result is 0; nothing is divided.
  EXPECT_EQ(MouseMessageFromTwips(7695, 0), 0);
}

}  // namespace
}  // namespace querlo::tray_test
