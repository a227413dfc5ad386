// Hosts the query bar on its own, as the tray hosts it: the real window, the real settings in
// the registry, the real window-system calls and files. The driver sends it the tray's requests.
//
//   querlo_bar_host.exe LINKFILE
#include <windows.h>

#include <cstdio>

// Straight after windows.h: they take back the names that its macros would give the
// interfaces' members.
#include "platform/ui_win.h"
#include "platform/window_system_win.h"

#include "bar/bar_host.h"
#include "bar/bar_window_win.h"
#include "globals.h"
#include "host_commands.h"
#include "links/legacy_code_page_win.h"
#include "platform/default_browser_win.h"
#include "platform/file_system_win.h"
#include "settings/settings_registry_win.h"
#include "suggest/suggest_table.h"

namespace {

using namespace querlo;
using namespace querlo::e2e;

LRESULT CALLBACK ControlProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* host = reinterpret_cast<BarHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (host == nullptr) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case kHostShow:
      host->Show();
      return 0;
    case kHostHide:
      host->Hide();
      return 0;
    case kHostLayoutBoxed:
      host->LayoutBoxed();
      return 0;
    case kHostLayoutHorizontal:
      host->LayoutHorizontal();
      return 0;
    case kHostReload:
      host->Unload();
      host->Load();
      return 0;
    case kHostQuit:
      host->Unload();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

HWND CreateControlWindow(BarHost& host) {
  WNDCLASSA description = {};
  description.lpfnWndProc = ControlProcedure;
  description.hInstance = GetModuleHandleA(nullptr);
  description.lpszClassName = kHostWindowClass;
  if (!RegisterClassA(&description)) return nullptr;
  HWND window = CreateWindowExA(0, kHostWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                description.hInstance, nullptr);
  if (window != nullptr)
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: querlo_bar_host LINKFILE\n");
    return 2;
  }
  Globals globals;
  globals.link_file = argv[1];
  Win32Ui ui;
  Win32WindowSystem windows;
  RegistrySettingsStore settings;
  Win32FileSystem files;
  const Win32CodePage legacy(Win32CodePage::SystemLegacyNumber());
  SearchHistory history(settings);
  history.Load();
  const Win32DefaultBrowser browser;
  const suggest::SuggestTable suggest_table;
  BarHost host(MakeBarWindowFactory(
      BarServices{ui, windows, settings, files, globals, legacy, history, browser, suggest_table}));
  if (CreateControlWindow(host) == nullptr) {
    std::fprintf(stderr, "querlo_bar_host: no control window\n");
    return 1;
  }
  host.Load();
  return RunMessageLoop();
}
