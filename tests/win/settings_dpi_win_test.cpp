// The tray's dialogs (Settings, Add Engine, Import Engines) when their monitor's DPI changes:
// each opened at the DPI the test starts at, then
// told by WM_DPICHANGED that it now shows at 144 (150 %). It must then stand as the dialog
// manager itself lays the template out at 144: the same template, created with its font's
// point size scaled by 144 over the present DPI, which makes the same font and so the same
// dialog base units. Its inner area, every control's place and every font are compared with
// that dialog's, and the frame must start where Windows suggested.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, on which it depends.
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bar/search_history.h"
#include "globals.h"
#include "no_tray_window.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"
#include "platform/window_system_win.h"
#include "res/engine_ids.h"
#include "res/settings_ids.h"
#include "tray/add_engine_dialog_win.h"
#include "tray/import_dialog_win.h"
#include "tray/settings_controller.h"
#include "tray/settings_dialog_win.h"

namespace querlo {
namespace {

constexpr int kNewDpi = 144;

class EmptySettings : public SettingsStore {
 public:
  std::string Read(const std::string&, const std::string&, const std::string&,
                   const std::string& fallback) override {
    return fallback;
  }
  void Write(const std::string&, const std::string&, const std::string&,
             const std::string&) override {}
  void Remove(const std::string&, const std::string&, const std::string&) override {}
  std::vector<std::string> Keys(const std::string&, const std::string&) override { return {}; }
  void RemoveAll(const std::string&, const std::string&) override {}
};

class NoStartup : public StartupRegistry {
 public:
  std::string ProgramPath() override { return "C:\\querlo.exe"; }
  StartupValues Read() override { return {}; }
  void WriteRun(const std::string&) override {}
  void WriteApproved(const StartupBytes&) override {}
  void DeleteRun() override {}
  void DeleteApproved() override {}
};

class NoEngines : public EngineLibrary {
 public:
  std::string LinkText() override { return "Web\r\n"; }
  discover::Discovery Discover(const std::string&, const std::string&, const std::string&,
                               suggest::FetchCancel&) override {
    return {};
  }
  discover::AddResult Add(const discover::Proposal&) override { return {}; }
};

class NoImporter : public EngineImporter {
 public:
  std::vector<import::ImportSource> Sources() override { return {}; }
  import::ImportOutcome Import(const import::ImportSource&,
                               const import::ImportProgress&) override {
    return {};
}
};  // namespace

// What a dialog shows: its inner area, and each control's place and font height by its id.
struct Layout {
  SIZE inner = {0, 0};
  std::map<int, RECT> places;
  std::map<int, LONG> font_heights;
};

Layout LayoutOf(HWND dialog) {
  Layout layout;
  RECT inner = {0, 0, 0, 0};
  GetClientRect(dialog, &inner);
  layout.inner = SIZE{inner.right, inner.bottom};
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    RECT r = {0, 0, 0, 0};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    layout.places[id] = r;
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)), sizeof font, &font);
    layout.font_heights[id] = font.lfHeight;
  }
  return layout;
}

// The words after a DLGTEMPLATEEX's fixed header: menu, class and caption, each an empty
// word, 0xFFFF and an ordinal, or a string; the point size follows.
std::size_t PointSizeOffset(const std::vector<WORD>& words) {
  std::size_t at = 13;  // 26 bytes of header
  for (int field = 0; field < 3; ++field) {
    if (words[at] == 0xFFFF) {
      at += 2;
      continue;
    }
    while (words[at] != 0) ++at;
    ++at;
  }
  return at;
}

INT_PTR CALLBACK Plain(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The template laid out by the dialog manager with its font at `points` in place of its own.
std::optional<Layout> TemplateWithFontAt(int resource, int numerator, int denominator) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(resource), RT_DIALOG);
  if (found == nullptr) return std::nullopt;
  const DWORD size = SizeofResource(instance, found);
  const void* bytes = LockResource(LoadResource(instance, found));
  std::vector<WORD> words((size + 1) / 2 + 1, 0);
  std::memcpy(words.data(), bytes, size);
  if (words[1] != 0xFFFF) return std::nullopt;  // not a DLGTEMPLATEEX
  WORD& points = words[PointSizeOffset(words)];
  if (points * numerator % denominator != 0) return std::nullopt;
  points = static_cast<WORD>(points * numerator / denominator);
  HWND dialog = CreateDialogIndirectParamW(
      instance, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), nullptr, Plain, 0);
  if (dialog == nullptr) return std::nullopt;
  Layout layout = LayoutOf(dialog);
  DestroyWindow(dialog);
  return layout;
}

std::string Differences(const Layout& seen, const Layout& wanted) {
  std::ostringstream out;
  if (seen.inner.cx != wanted.inner.cx || seen.inner.cy != wanted.inner.cy)
    out << "inner area " << seen.inner.cx << "x" << seen.inner.cy << ", wanted " << wanted.inner.cx
        << "x" << wanted.inner.cy << "\n";
  for (const auto& [id, place] : wanted.places) {
    const auto it = seen.places.find(id);
    if (it == seen.places.end()) {
      out << "control " << id << " missing\n";
      continue;
    }
    const RECT& r = it->second;
    if (!EqualRect(&r, &place))
      out << "control " << id << " at " << r.left << "," << r.top << "-" << r.right << ","
          << r.bottom << ", wanted " << place.left << "," << place.top << "-" << place.right << ","
          << place.bottom << "\n";
    if (seen.font_heights.at(id) != wanted.font_heights.at(id))
      out << "control " << id << " font " << seen.font_heights.at(id) << ", wanted "
          << wanted.font_heights.at(id) << "\n";
  }
  return out.str();
}

struct Observed {
  std::optional<Layout> layout;
  POINT corner = {0, 0};
  POINT suggested = {0, 0};
};
Observed observed;
const wchar_t* observed_caption = L"";

// Polls for the window once the modal loop runs; changes its DPI once, then closes it.
VOID CALLBACK ChangeWhenOpen(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowW(L"#32770", observed_caption);
  if (box == nullptr || observed.layout) return;
  KillTimer(nullptr, timer);
  RECT outer = {0, 0, 0, 0};
  GetWindowRect(box, &outer);
  const int dpi = WindowDpi(box);
  // Another place than the window's own, to see that the suggestion is taken.
  RECT suggested = {outer.left + 7, outer.top + 5,
                    outer.left + 7 + MulDiv(outer.right - outer.left, kNewDpi, dpi),
                    outer.top + 5 + MulDiv(outer.bottom - outer.top, kNewDpi, dpi)};
  SendMessageA(box, kDpiChangedMessage, MAKEWPARAM(kNewDpi, kNewDpi),
               reinterpret_cast<LPARAM>(&suggested));
  observed.layout = LayoutOf(box);
  GetWindowRect(box, &outer);
  observed.corner = POINT{outer.left, outer.top};
  observed.suggested = POINT{suggested.left, suggested.top};
  PostMessageW(box, WM_CLOSE, 0, 0);
}

TEST(DialogDpi, EachWindowStandsAsTheDialogManagerLaysItOutAt144) {
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_HOTKEY_CLASS | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);
  Win32WindowSystem window_system;
  NoTrayWindow tray;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const struct Case {
    int resource;
    const wchar_t* caption;
    std::function<void()> open;
  } kCases[] = {
      {IDD_SETTINGS, L"Querlo Settings",
       [&] {
         EmptySettings store;
         SearchHistory history(store);
         NoStartup startup;
         Globals globals;
         SettingsController controller(
             SettingsServices{window_system, tray, store, history, startup, "C:\\"}, globals);
         Win32SettingsBox(instance, tray).ShowModal(controller);
       }},
      {IDD_ADD_ENGINE, L"Add Engine",
       [&] {
         NoEngines engines;
         AddEngineController controller(engines, window_system, 0);
         Win32Ui ui;
         Win32AddEngineBox(instance, ui, tray).ShowModal(controller);
       }},
      {IDD_IMPORT_ENGINES, L"Import Engines",
       [&] {
         NoImporter importer;
         ImportController controller(importer, window_system);
         Win32ImportBox(instance, tray).ShowModal(controller);
       }},
  };
  const int start_dpi = SystemDpi();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.resource);
    const std::optional<Layout> wanted = TemplateWithFontAt(c.resource, kNewDpi, start_dpi);
    ASSERT_TRUE(wanted) << "the template at " << kNewDpi << " over " << start_dpi;
    ASSERT_FALSE(wanted->places.empty());
    observed = Observed{};
    observed_caption = c.caption;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, ChangeWhenOpen);
    ASSERT_NE(timer, 0u);
    c.open();
    KillTimer(nullptr, timer);

    ASSERT_TRUE(observed.layout) << "the window never opened";
    EXPECT_EQ(Differences(*observed.layout, *wanted), "");
    EXPECT_EQ(observed.corner.x, observed.suggested.x);
    EXPECT_EQ(observed.corner.y, observed.suggested.y);
  }
}

}  // namespace querlo
}  // namespace querlo
