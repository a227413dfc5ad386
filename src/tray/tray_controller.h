// The tray form's behaviour: start-up, the notification-area icon, the tray notifications and
// their popup menu, the menu commands, and the unload steps. The front end owns the window and
// routes each window message to one method here.
#pragma once

#include <optional>
#include <string>

#include "bar/search_history.h"
#include "globals.h"
#include "platform/clipboard.h"
#include "platform/file_system.h"
#include "platform/toolkit.h"
#include "platform/window_system.h"
#include "settings/settings_store.h"
#include "tray/add_engine_controller.h"
#include "tray/bar_service.h"
#include "tray/first_run.h"
#include "tray/hotkey.h"
#include "tray/import_controller.h"
#include "tray/selection_copier.h"
#include "tray/settings_controller.h"
#include "tray/startup_entry.h"
#include "tray/tray_menu.h"
#include "tray/tray_window.h"
#include "tray/zo_dialog.h"

namespace querlo {

// Mouse message numbers as the tray icon reports them.
constexpr int kMouseMove = 512;  // also the icon's callback message
constexpr int kLeftButtonDown = 513;
constexpr int kRightButtonDown = 516;

constexpr unsigned kTrayIconId = 1;
constexpr unsigned kTrayIconFlags = 7;  // callback message, icon and tip are valid

// The toolkit reports the icon's mouse message as the horizontal coordinate of a mouse movement
// in twips; this turns it back into the message number (0 when the screen metric is unusable).
int MouseMessageFromTwips(double x_twips, double twips_per_pixel);

// The 64-character tip field: "Querlo 2.1", a NUL, then blanks to the end.
void FillTip(char (&tip)[64]);

struct TrayServices {
  Globals& globals;
  Ui& ui;
  WindowSystem& window_system;
  const FileSystem& files;
  SettingsStore& settings;
  BarService& bar;
  TrayWindow& window;
  AboutBox& about;
  SearchHistory& history;             // the searches kept, shared with the bar
  std::string application_directory;  // without a trailing backslash
  SelectionClipboard& clipboard;      // for the selection hotkey
  FirstRunMark& first_run;            // the older versions' mark of an earlier start
  SettingsBox& settings_box;
  StartupRegistry& startup;  // the start-at-sign-in entry
  AddEngineBox& add_engine_box;
  EngineLibrary& engines;  // the link file in use, and the net, for Add Engine
  ImportBox& import_box;
  EngineImporter& importer;
};

class TrayController {
 public:
  explicit TrayController(TrayServices services);

  // Start-up. Ends the program at once (Ui::EndProgram), touching nothing, when another
  // instance runs, and returns false; otherwise loads the tray form, sets the help file path,
  // registers the hotkeys, says the first-run word on the user's first start, and returns
  // true: the program then waits for events.
  bool Main(bool another_instance_runs);

  // The tray form's load: hides the window, registers the icon and resolves the link file,
  // asking the user with the chooser when neither the stored nor the default file exists.
  void Load();

  // Registers the icon (or changes the registration when it is registered already), or removes
  // it. Results of the window system are not examined: IconAdded records the request.
  void Update(bool icon_on);

  // A notification from the icon: 513 loads or toggles the bar, 516 pops the menu up and runs
  // the chosen command; everything else does nothing. Notifications that arrive while one is
  // being handled (or while the tray form is still loading) are dropped, not queued.
  void OnNotify(int message);

  // The hotkey was pressed: the bar ends up shown and active with the focus in its terms box,
  // or, when it was shown and active already, hidden. Loading it counts as the first left
  // click. Dropped while a notification is being handled (menu, About box, chooser).
  void OnHotkey();

  // tray_terms.cpp: terms from outside the bar.
  // The selection hotkey was pressed: the bar shows as for the hotkey (never hiding), with the
  // selected text of the window in front in its terms box, or saying that none was selected.
  // Dropped while a notification is being handled, as the hotkey is.
  void OnSelectionHotkey();
  // The tray window's timer: a copy of the selection that lands late is undone.
  void OnTimer();
  // Terms handed over by another start of the program. False, keeping nothing, while the tray
  // is busy or terms offered before have not run yet: the sender offers them again. Taken
  // terms run at RunOfferedTerms, or, when that finds the tray busy, once it is no longer.
  bool OfferTerms(const std::string& terms);
  void RunOfferedTerms();
  // What Enter does with the terms: a search at once when they hold a known keyword or the list
  // shows an engine; else the bar, active, with the terms in its box for the user to pick the
  // engine. Loading the bar counts as the first left click.
  void SearchTerms(const std::string& terms);

  // The tray form was activated: it hides itself again.
  void OnActivate();

  // The notification area was re-created (Explorer restarted): the old icon is gone, so it is
  // added afresh. Nothing happens when no icon is meant to be there.
  void OnTaskbarCreated();
  // The window's icon handle changed (a new size for the notification area's DPI): a registered
  // icon shows the new one.
  void OnIconChanged();

  // The tray form's unload steps (Exit, and Windows ending the session): removes the icon,
  // releases the help viewer and gives the hotkeys back. Saves nothing.
  void Unload();

  // The menu commands. The menu runs them itself; they are public for the front end's use and
  // for tests.
  void RunCommand(MenuItem item);
  void OpenLinkFile();
  void EditLinkFile();
  void DisplayBoxed();
  void DisplayHorizontal();
  void KeepOnTop();
  void Show();
  void Hide();
  void Help();
  void About();
  // tray_settings.cpp: the Settings window, modal; the hotkeys are let go while it is open.
  void Settings();
  // The window is open: a second opening brings it to the front instead.
  bool SettingsOpen() const { return settings_open_; }
  void SettingsToFront();
  // tray_engines.cpp: the Add Engine and Import Engines windows, modal as Settings is.
  void AddEngine();
  void ImportEngines();
  bool EnginesOpen() const { return engines_open_; }
  void EnginesToFront();
  void ClearSearchHistory();
  void SuggestWhileTyping();
  void ShowEngineIcons();
  void Exit();

  bool IconAdded() const { return icon_added_; }
  const NotifyIconData& NotifyData() const { return notify_data_; }
  const MenuState& Menu() const { return menu_; }
  int LastMessage() const { return message_; }
  bool Busy() const { return busy_; }
  // The selection is being copied: the user's clipboard may be held by Querlo alone, and the
  // copy's waits answer messages sent from outside.
  bool CopyingSelection() const { return copying_selection_; }
  bool HotkeyRegistered() const { return hotkey_registered_; }
  bool SelectionHotkeyRegistered() const { return selection_hotkey_registered_; }
  std::string DefaultLinkFile() const;

 private:
  void ResolveLinkFile();
  void LeftClick();
  void ShowBar();
  void RightClick();
  void SetMenuMarks();
  void LoadBar();
  void WriteSetting(const char* section, const char* key, const std::string& text);
  void SaveBoxedPosition();
  void RegisterHotkeys(bool first_run);
  void ReleaseHotkeys();
  void ApplySettings(const SettingsController& controller);
  void TakeBackHotkeys(const SettingsController& controller);
  void UseLinkFile(const std::string& path);
  void ReloadBar();
  std::optional<HotkeyNotice> RegisterHotkey(const HotkeySetting& which, bool& registered,
                                             std::optional<Hotkey>& chosen);

  TrayServices s_;
  bool icon_added_ = false;
  NotifyIconData notify_data_;
  std::optional<ZoDialog> dialog_;
  MenuState menu_;
  bool busy_ = false;
  bool copying_selection_ = false;
  bool settings_open_ = false;
  bool engines_open_ = false;
  int message_ = 0;
  bool hotkey_registered_ = false;
  bool selection_hotkey_registered_ = false;
  std::optional<Hotkey> selection_hotkey_;
  std::optional<std::string> offered_terms_;
  SelectionCopier copier_{s_.clipboard};
};

}  // namespace querlo
