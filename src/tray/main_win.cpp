// querlo.exe: start-up on Windows. The program is one instance per user desktop, lives in the
// notification area through the tray window, and runs until Exit or the end of the session.
#include <windows.h>
// After windows.h, on which they depend.
#include <commctrl.h>
#include <sddl.h>

// Straight after the Windows headers: they take back the names that their macros would give
// the interfaces' members.
#include "platform/com_scope_win.h"
#include "platform/ui_win.h"
#include "platform/window_system_win.h"

#include <string>
#include <vector>

#include "bar/bar_host.h"
#include "bar/bar_window_win.h"
#include "bar/search_history.h"
#include "browsers/browser_editor_win.h"
#include "browsers/browser_registry_win.h"
#include "browsers/browser_rules.h"
#include "discover/xml_reader.h"
#include "globals.h"
#include "icons/icon_book_win.h"
#include "import/keyword_database_win.h"
#include "links/legacy_code_page_win.h"
#include "platform/careful_save_win.h"
#include "platform/clipboard_win.h"
#include "platform/default_browser_win.h"
#include "platform/file_system_win.h"
#include "platform/folder_files.h"
#include "platform/wide_text_win.h"
#include "settings/settings_registry_win.h"
#include "suggest/suggest_table.h"
#include "tray/about_box_win.h"
#include "tray/add_engine_dialog_win.h"
#include "tray/first_run_win.h"
#include "tray/hand_over.h"
#include "tray/hand_over_win.h"
#include "tray/import_dialog_win.h"
#include "tray/link_file_engines.h"
#include "tray/settings_dialog_win.h"
#include "tray/startup_registry_win.h"
#include "tray/tray_controller.h"
#include "tray/tray_window_win.h"

namespace {

using namespace querlo;

// The directory of querlo.exe, without a trailing backslash.
std::string ApplicationDirectory() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      const std::string file(path.data(), length);
      const std::size_t slash = file.find_last_of('\\');
      return slash == std::string::npos ? std::string() : file.substr(0, slash);
    }
    path.resize(path.size() * 2);  // truncated: a path longer than MAX_PATH
  }
}

std::string UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::string();
  std::string sid;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size > 0 ? size : 1);
  char* text = nullptr;
  if (GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
      ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) {
    sid = text;
    LocalFree(text);
  }
  CloseHandle(token);
  return sid;
}

std::string DesktopName() {
  char name[256] = {};
  DWORD needed = 0;
  HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
  if (desktop == nullptr ||
      !GetUserObjectInformationA(desktop, UOI_NAME, name, sizeof name - 1, &needed))
    return std::string();
  return name;
}

// One instance per user desktop: a mutex named after the user and the desktop, in the
// session's namespace, held for the life of the process. A mutex of that name that we may not
// open belongs to another instance all the same. When no mutex can be made at all, the program
// starts: better two icons than none.
bool AnotherInstanceRuns() {
  const std::string name = "Local\\Querlo-" + UserSid() + "-" + DesktopName();
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  const DWORD error = GetLastError();
  if (mutex == nullptr) return error == ERROR_ACCESS_DENIED;
  return error == ERROR_ALREADY_EXISTS;
}

// %LOCALAPPDATA%, where the Chromium browsers keep their profiles; empty when it is not set.
std::string LocalAppData() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return Utf8FromWide(path);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // `querlo.exe TERMS...`: a second start hands the terms to the first and ends; a first start
  // searches them once it is up, and stays.
  const std::string terms = CommandLineTerms();
  // Refused before anything starts, as the hand-over would refuse them.
  if (!terms.empty() && !TermsAccepted(terms)) return kTermsNotTaken;
  const bool another_instance_runs = AnotherInstanceRuns();
  if (another_instance_runs && !terms.empty()) return HandOver(terms);
  // With version 6 of the common controls in the manifest, older Windows create no dialog
  // until the library is loaded.
  InitCommonControls();
  const ComScope com;

  Globals globals;
  Win32Ui ui;
  Win32WindowSystem window_system;
  Win32FileSystem files;
  const Win32CodePage legacy(Win32CodePage::SystemLegacyNumber());
  RegistrySettingsStore settings;
  // One history for the process: the bar adds to it, the tray may clear it. A second instance,
  // which ends at once, leaves the stored one alone.
  SearchHistory history(settings);
  if (!another_instance_runs) history.Load();
  const Win32DefaultBrowser browser;
  const std::string application_directory = ApplicationDirectory();
  // The user's suggestion addresses are read at start, like the settings, and again when Add
  // Engine writes one.
  suggest::SuggestTable suggest_table =
      suggest::LoadSuggestTable(files, application_directory + "\\" + suggest::kSuggestFileName);
  // Which engine opens in which browser: Browsers.txt, read at start too (Settings writes it
  // and reads it again). The browsers installed are read at each search.
  std::vector<browsers::BrowserRule> browser_rules =
      browsers::LoadBrowserRules(files, application_directory + "\\" + browsers::kBrowsersFileName);
  const browsers::Win32BrowserRegistry browser_registry;
  // The engines' icons for the process: their fetches stop before it ends, whichever way.
  icons::IconBook book(instance, icons::IconBook::OwnFolder(), icons::IconBook::CacheFolder());
  ui.before_end = [&book] { book.Shutdown(); };
  BarHost bar(MakeBarWindowFactory(
      BarServices{ui, window_system, settings, files, globals, legacy, history, browser,
                  suggest_table, &book, &browser_registry, &browser_rules},
      &book));
  Win32TrayWindow tray_window(instance);
  Win32AboutBox about(instance, ui, window_system, tray_window);
  Win32SelectionClipboard clipboard;
  RegistryFirstRunMark first_run;
  const Win32FileSaver saver;
  browsers::BrowserEditor browser_editor(
      {files, saver, legacy, browser_registry,
       application_directory + "\\" + browsers::kBrowsersFileName, browser_rules});
  browsers::Win32BrowserEditorBox browser_editor_box(instance, browser_editor);
  Win32SettingsBox settings_box(instance, tray_window, &browser_editor_box);
  Win32StartupRegistry startup;
  const LinkFileServices link_file{globals, files, saver, legacy};
  // The icon of an engine added from a site's description goes where the list's icons are read.
  icons::FolderIconStore added_icons(icons::IconBook::OwnFolder(), icons::IconBook::CacheFolder(),
                                     SystemFolderFiles());
  LinkFileEngines engines(
      link_file,
      discover::DiscoverHost{[](const std::string& address, suggest::FetchCancel* cancel,
                                const suggest::FetchLimits& limits, std::string* final_address) {
                               return suggest::HttpGet(address, cancel, limits, final_address);
                             },
                             discover::ReadXml},
      application_directory + "\\" + suggest::kSuggestFileName, &added_icons, &suggest_table);
  const import::WinSqliteKeywordDatabase database;
  LinkFileImporter importer(link_file, database, import::BrowserHomes(LocalAppData(), true),
                            OpenSearchSource(discover::ReadXml));
  Win32AddEngineBox add_engine_box(instance, ui, tray_window);
  Win32ImportBox import_box(instance, tray_window);
  TrayController tray(TrayServices{globals, ui, window_system, files, settings, bar, tray_window,
                                   about, history, application_directory, clipboard, first_run,
                                   settings_box, startup, add_engine_box, engines, import_box,
                                   importer});

  // A second instance creates no window: Main ends it at once.
  if (!another_instance_runs && !tray_window.Create(tray, ui)) return 1;
  if (!Guarded(false, [&] { return tray.Main(another_instance_runs); })) return 0;
  if (!terms.empty()) {
    Guarded(false, [&] {
      tray.SearchTerms(ProgramTextFromUtf8(terms));
      return true;
    });
  }
  return Guarded(1, [] { return RunMessageLoop(); });
}
