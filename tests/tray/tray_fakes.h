// Fakes of the query bar and the tray's own window, and a fixture that wires a controller to
// them and to the shared fakes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fakes.h"
#include "globals.h"
#include "tray/bar_service.h"
#include "tray/tray_controller.h"
#include "tray/tray_window.h"

namespace querlo::tray_test {

// The bar as the tray sees it: loaded on first use, and every use but Loaded, Load and Unload
// loads it first. Its load shows it, and ends the program when no link file is set.
class FakeBar : public BarService {
 public:
  FakeBar(Globals& globals, Ui& ui) : globals_(globals), ui_(ui) {}

  bool loaded = false;
  bool visible = false;
  bool active = false;  // the foreground window
  int top = 8070, left = 30;
  int loads = 0;
  std::string loaded_with;          // gLinkFile as the last load saw it
  std::vector<std::string> events;  // "load", "unload", "show", "hide", "topmost on", ...
  std::function<void()> on_load;    // runs first in Load, e.g. to throw

  bool Loaded() const override { return loaded; }
  void Load() override {
    ++loads;
    events.push_back("load");
    if (on_load) on_load();
    if (globals_.link_file.find_first_not_of(' ') == std::string::npos) {
      ui_.EndProgram();
      return;
    }
    loaded = true;
    visible = true;
    loaded_with = globals_.link_file;
  }
  void Unload() override {
    if (!loaded) return;
    events.push_back("unload");
    loaded = false;
    visible = false;
  }
  bool Visible() override {
    Ensure();
    return visible;
  }
  void Show() override {
    Ensure();
    events.push_back("show");
    visible = true;
  }
  void Hide() override {
    Ensure();
    events.push_back("hide");
    visible = false;
    active = false;
  }
  bool Active() override {
    Ensure();
    return visible && active;
  }
  void Activate() override {
    Ensure();
    events.push_back("activate");
    active = true;
  }
  void Repaint() override {
    Ensure();
    events.push_back("repaint");
  }
  int Top() override {
    Ensure();
    return top;
  }
  int Left() override {
    Ensure();
    return left;
  }
  void SetTopMost(bool on) override {
    Ensure();
    events.push_back(on ? "topmost on" : "topmost off");
  }
  void LayoutBoxed() override {
    Ensure();
    events.push_back("boxed");
    visible = true;
    globals_.horizontal = false;
  }
  void LayoutHorizontal() override {
    Ensure();
    events.push_back("horizontal");
    visible = true;
    globals_.horizontal = true;
  }
  bool searches = false;  // what SearchTerms finds: a keyword or an engine to search with
  void ShowTerms(const std::string& terms) override {
    Ensure();
    events.push_back("terms " + terms);
  }
  void ShowSelectionNote(const std::string& note) override {
    Ensure();
    events.push_back("note " + note);
  }
  bool SearchTerms(const std::string& terms) override {
    Ensure();
    events.push_back("search " + terms);
    return searches;
  }
  void SuggestSwitched() override {
    events.push_back(globals_.suggest ? "suggest on" : "suggest off");
  }
  void IconsSwitched() override { events.push_back(globals_.icons ? "icons on" : "icons off"); }

 private:
  void Ensure() {
    if (!loaded) Load();
  }
  Globals& globals_;
  Ui& ui_;
};

class FakeTrayWindow : public TrayWindow {
 public:
  WindowHandle handle = 0x1001;
  WindowHandle icon = 0x2002;
  WindowHandle active = 0;
  int hides = 0;
  std::vector<MenuState> popups;  // the state of each popup, as rendered
  // What the user does with the menu; nothing chosen when unset.
  std::function<std::optional<MenuItem>(const MenuState&)> on_popup;
  int timer = 0;  // the running timer's period; 0: stopped

  WindowHandle Handle() const override { return handle; }
  WindowHandle IconHandle() const override { return icon; }
  void Hide() override { ++hides; }
  WindowHandle ActiveWindow() const override { return active; }
  std::optional<MenuItem> PopupMenu(const MenuState& state) override {
    popups.push_back(state);
    return on_popup ? on_popup(state) : std::nullopt;
  }
  void StartTimer(int milliseconds) override { timer = milliseconds; }
  void StopTimer() override { timer = 0; }
};

// The clipboard and the window in front, as the selection hotkey meets them. The clipboard's
// text is its item of format kTextFormat; Ctrl+C replaces everything with the selection, if
// the window in front has one, at once or, when `late`, only at Land().
class FakeClipboard : public SelectionClipboard {
 public:
  static constexpr unsigned kTextFormat = 13;
  FrontWindow front{"Edit", "notepad.exe", false};
  std::optional<std::string> selection;  // nothing: nothing is selected
  std::optional<ClipboardItems> copied;  // what Ctrl+C puts there instead (a picture, say)
  ClipboardItems items;                  // what the clipboard holds
  unsigned long sequence = 41;
  bool can_open = true;           // false: another program holds it open
  bool too_large = false;         // Save finds more than it may keep
  bool keys_up = true;            // false: the hotkey's keys stay down
  bool late = false;              // Ctrl+C lands only at Land()
  std::function<void()> on_read;  // runs first in ReadText, e.g. to throw
  std::vector<std::string> calls;
  std::vector<unsigned> waited_keys;
  WindowHandle owner = 0;  // of the last Restore
  std::function<void()> on_front;

  FrontWindow Front() override {
    calls.push_back("Front");
    if (on_front) on_front();
    return front;
  }
  bool WaitForKeysUp(const std::vector<unsigned>& keys, int milliseconds) override {
    calls.push_back("WaitForKeysUp " + std::to_string(milliseconds));
    waited_keys = keys;
    return keys_up;
  }
  unsigned long SequenceNumber() override {
    calls.push_back("SequenceNumber");
    return sequence;
  }
  void SendCopy() override {
    calls.push_back("SendCopy");
    if (!late) Land();
  }
  void Land() {
    if (copied) {
      items = *copied;
    } else if (selection) {
      items = {{kTextFormat, *selection}};
    } else {
      return;
    }
    ++sequence;
  }
  bool WaitForChange(unsigned long before, int milliseconds) override {
    calls.push_back("WaitForChange " + std::to_string(milliseconds));
    return sequence != before;
  }
  ClipboardSave Save() override {
    calls.push_back("Save");
    if (!can_open) return {ClipboardSave::Status::kNotOpened, {}};
    if (too_large) return {ClipboardSave::Status::kTooLarge, {}};
    return {ClipboardSave::Status::kSaved, items};
  }
  std::optional<std::string> ReadText() override {
    calls.push_back("ReadText");
    if (on_read) on_read();
    if (!can_open) return std::nullopt;
    for (const ClipboardItem& item : items)
      if (item.format == kTextFormat) return item.bytes;
    return std::nullopt;
  }
  bool Restore(WindowHandle to, const ClipboardItems& saved) override {
    calls.push_back("Restore");
    owner = to;
    if (!can_open) return false;
    items = saved;
    ++sequence;
    return true;
  }
};

// The older versions' mark: there, as after an earlier start, unless a test clears it. Like the
// registry key, it is there as soon as any setting is.
class FakeFirstRunMark : public FirstRunMark {
 public:
  explicit FakeFirstRunMark(const fakes::FakeSettings& settings) : settings_(settings) {}
  bool present = true;
  bool Present() override { return present || !settings_.values.empty(); }

 private:
  const fakes::FakeSettings& settings_;
};

class FakeAboutBox : public AboutBox {
 public:
  int shown = 0;
  std::function<void()> while_open;
  void ShowModal() override {
    ++shown;
    if (while_open) while_open();
  }
};

// The Settings window: `on_open` plays the user's part with the controller (OK, Cancel, the
// buttons) while the window is open.
class FakeSettingsBox : public SettingsBox {
 public:
  int shown = 0;
  int fronts = 0;
  std::function<void(SettingsController&)> on_open;
  void ShowModal(SettingsController& controller) override {
    ++shown;
    if (on_open) on_open(controller);
  }
  void BringToFront() override { ++fronts; }
};

// Add Engine and Import Engines: `on_open` plays the user's part while the window is open.
template <typename Controller>
class FakeEngineBox {
 public:
  int shown = 0;
  int fronts = 0;
  std::function<void(Controller&)> on_open;
  void Open(Controller& controller) {
    ++shown;
    if (on_open) on_open(controller);
  }
};
class FakeAddEngineBox : public AddEngineBox, public FakeEngineBox<AddEngineController> {
 public:
  void ShowModal(AddEngineController& controller) override { Open(controller); }
  void BringToFront() override { ++fronts; }
};
class FakeImportBox : public ImportBox, public FakeEngineBox<ImportController> {
 public:
  void ShowModal(ImportController& controller) override { Open(controller); }
  void BringToFront() override { ++fronts; }
};

// The link file and the net as the Add Engine window sees them: `found` answers every look-up,
// `result` every write; `looked_at` and `added` record what was asked.
class FakeEngineLibrary : public EngineLibrary {
 public:
  std::string text = "Web\r\nGoogle !g|||https://www.google.com/search?q=|1|---Search\r\n";
  discover::Discovery found;
  discover::AddResult result{true, "", ""};
  std::vector<std::string> looked_at;
  std::vector<discover::Proposal> added;
  std::string LinkText() override { return text; }
  discover::Discovery Discover(const std::string& link_text, const std::string& address,
                               const std::string& words, suggest::FetchCancel&) override {
    looked_at.push_back(address + "|" + words + (link_text == text ? "" : "|another text"));
    return found;
  }
  discover::AddResult Add(const discover::Proposal& proposal) override {
    added.push_back(proposal);
    return result;
  }
};

// The importer: `sources` offered, `outcome` the answer of every import, `imported` the paths.
class FakeImporter : public EngineImporter {
 public:
  std::vector<import::ImportSource> sources;
  import::ImportOutcome outcome;
  std::vector<std::string> imported;
  std::vector<import::ImportSource> Sources() override { return sources; }
  import::ImportOutcome Import(const import::ImportSource& source,
                               const import::ImportProgress&) override {
    imported.push_back(source.path);
  return outcome;
}
};  // namespace querlo::tray_test

// The Run and StartupApproved\Run values, held in memory; `writes` traces every change.
class FakeStartup : public StartupRegistry {
 public:
  std::string program = "C:\\Program Files\\Querlo\\querlo.exe";
  StartupValues values;
  std::vector<std::string> writes;
  std::string ProgramPath() override { return program; }
  StartupValues Read() override { return values; }
  void WriteRun(const std::string& command) override {
    values.run = command;
    writes.push_back("run=" + command);
  }
  void WriteApproved(const StartupBytes& bytes) override {
    values.approved = bytes;
    writes.push_back("approved=" + std::to_string(bytes.size()) + " bytes");
  }
  void DeleteRun() override {
    values.run.reset();
    writes.push_back("delete run");
  }
  void DeleteApproved() override {
    values.approved.reset();
    writes.push_back("delete approved");
  }
};

constexpr const char* kAppDir = "C:\\Program Files\\Querlo";
constexpr const char* kDefaultPath = "C:\\Program Files\\Querlo\\Main.txt";
constexpr const char* kHelpPath = "C:\\Program Files\\Querlo\\querlo.hlp";

// A tray on fakes, fresh; a table of cases builds one per row.
struct TrayRig {
  Globals globals;
  fakes::FakeUi ui;
  fakes::FakeWindowSystem ws;
  fakes::FakeFiles files;
  fakes::FakeSettings settings;
  FakeBar bar{globals, ui};
  FakeTrayWindow window;
  FakeAboutBox about;
  SearchHistory history{settings};
  FakeClipboard clipboard;
  FakeFirstRunMark first_run{settings};
  FakeSettingsBox settings_box;
  FakeStartup startup;
  FakeAddEngineBox add_engine_box;
  FakeEngineLibrary engines;
  FakeImportBox import_box;
  FakeImporter importer;
  TrayController tray{TrayServices{globals, ui, ws, files, settings, bar, window, about, history,
                                   kAppDir, clipboard, first_run, settings_box, startup,
                                   add_engine_box, engines, import_box, importer}};

  void AddFile(const std::string& path) { files.files[path] = "[Web]\r\n"; }

  // A running tray with its link file resolved from Main.txt; the settings start empty again.
  void StartWithDefault() {
    AddFile(kDefaultPath);
    ASSERT_TRUE(tray.Main(false));
    ws.calls.clear();
    ws.notify.clear();
    settings.writes.clear();
  }

  // Right-clicks the icon and picks `item` from the menu.
  void Choose(MenuItem item) {
    window.on_popup = [item](const MenuState&) { return std::optional<MenuItem>(item); };
    tray.OnNotify(kRightButtonDown);
    window.on_popup = nullptr;
  }
};

class TrayFixture : public ::testing::Test, protected TrayRig {};

}  // namespace querlo::tray_test
