// Works querlo.exe from outside through window messages, as the notification area and the user
// would, and checks what its windows show.
//
//   querlo_tray_driver.exe COMMAND [ARGUMENTS] [-- COMMAND [ARGUMENTS]]...
//
//   notify N                 the icon's notification N (513 left press, 516 right press)
//   command ITEM             WM_COMMAND of a menu command, as a script sends it (open, edit,
//                            boxed, horizontal, ontop, show, hide, help, about, exit, icons)
//   end-session              WM_QUERYENDSESSION, then WM_ENDSESSION as Windows sends them
//   press TITLE BUTTON       clicks a button of the program's dialog titled TITLE
//   close TITLE              that dialog's close box (WM_CLOSE)
//   choose TITLE PATH        types PATH into the open-file dialog TITLE and presses Open
//   where TITLE [BUTTON]     prints the centre of the dialog, or of one of its buttons
//   where bar CONTROL        prints the centre of the bar (bar) or of its combo, label, text, go
//   where tray-icon          prints the centre of the first icon of Wine's notification area
//   rect bar|TITLE           prints left top right bottom, screen pixels
//   count-trays              prints how many tray windows exist
//   hold-hotkey TEXT SECONDS registers the hotkey TEXT (as System/hotkey writes it) for this
//                            driver and keeps it that long, as another program would
//   set-text TEXT            puts TEXT into the bar's terms box
//   text-of bar|label        prints the text of the bar's terms box, or of its label
//   expect WHAT ...          a check, printing PASS or FAIL:
//     bar visible|hidden|absent, bar topmost 0|1, bar enabled 0|1, bar typing (active, the
//     focus in the terms box, all of its text selected), label TEXT, menu open|closed,
//     balloon shown|absent, balloon-text EXACT (the text of the balloon shown, not its
//     title; waits as for a program's start), menu-drawn STATES (one letter an entry:
//     - separator, n item, c checked, g greyed; read from the screen),
//     dialog TITLE shown|absent, text TITLE EXACT (one of the dialog's static texts),
//     about-texts, about-place, about-style
//
// A check waits a few seconds for its condition. The exit status is 1 when any check failed.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../driver_checks.h"
#include "bar/bar_window_win.h"
#include "tray/about_box_win.h"
#include "tray/about_layout.h"
#include "tray/hotkey.h"
#include "tray/tray_window_win.h"

namespace {

using namespace querlo;

using e2e::Check;
using e2e::Text;

bool WaitFor(const std::function<bool()>& condition, int milliseconds = e2e::kStateWaitMs) {
  return e2e::WaitFor(condition, milliseconds);
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

HWND Tray() {
  return FindWindowA(kTrayWindowClass, nullptr);
}

HWND Bar() {
  return FindWindowA(kBarWindowClass, nullptr);
}

struct DialogSearch {
  const std::string* title;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  if (IsWindowVisible(window) && ClassOf(window) == "#32770" && Text(window) == *search->title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A visible dialog (window class #32770) with exactly this title.
HWND Dialog(const std::string& title) {
  DialogSearch search{&title, nullptr};
  EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK AddChild(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(parent, AddChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// A child by its text with the access-key ampersands left out ("&Close" is "Close").
HWND Child(HWND parent, const std::string& text, const char* window_class = nullptr) {
  for (HWND child : Children(parent)) {
    std::string shown = Text(child);
    shown.erase(std::remove(shown.begin(), shown.end(), '&'), shown.end());
    if (shown == text && (window_class == nullptr || ClassOf(child) == window_class)) return child;
  }
  return nullptr;
}

HWND WaitDialog(const std::string& title) {
  HWND dialog = nullptr;
  WaitFor([&] { return (dialog = Dialog(title)) != nullptr; });
  if (dialog == nullptr) Check(false, "dialog \"" + title + "\" is shown");
  return dialog;
}

RECT ScreenRect(HWND window) {
  RECT rect = {0, 0, 0, 0};
  GetWindowRect(window, &rect);
  return rect;
}

void PrintRect(HWND window) {
  const RECT r = ScreenRect(window);
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
}

// The command ids that scripts send, as README lists them: written out here, not taken from the
// program's sources, so that a change of an id fails the tests.
UINT MenuId(const std::string& name) {
  static const struct {
    const char* name;
    UINT id;
  } kIds[] = {{"open", 100},  {"edit", 101}, {"boxed", 103}, {"horizontal", 104},
              {"ontop", 105}, {"show", 107}, {"hide", 108},  {"help", 110},
              {"about", 111}, {"exit", 112}, {"icons", 116}};
  for (const auto& entry : kIds)
    if (name == entry.name) return entry.id;
  return 0;
}

HWND BarControl(const std::string& name) {
  HWND bar = Bar();
  if (bar == nullptr) return nullptr;
  if (name == "combo") return GetDlgItem(bar, kComboId);
  if (name == "label") return GetDlgItem(bar, kLabelId);
  if (name == "text") return GetDlgItem(bar, kQueryTextId);
  if (name == "go") return GetDlgItem(bar, kGoId);
  return name == "bar" ? bar : nullptr;
}

// Wine's own window of notification-area icons, when there is no system tray on the X screen:
// its icons stand in a row from the client area's top-left corner, ours the first.
int WhereTrayIcon() {
  HWND tray = FindWindowA(nullptr, "Wine System Tray");
  if (tray == nullptr) {
    Check(false, "Wine's notification area window exists");
    return 1;
  }
  POINT corner = {0, 0};
  ClientToScreen(tray, &corner);
  const int half = GetSystemMetrics(SM_CXSMICON) / 2;
  std::printf("%ld %ld\n", corner.x + half + 2, corner.y + half + 2);
  return 0;
}

int WhereBar(const std::string& name) {
  HWND control = BarControl(name);
  if (control == nullptr) {
    Check(false, "the bar has a control \"" + name + "\"");
    return 1;
  }
  const RECT r = ScreenRect(control);
  std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return 0;
}

// The visible menus and dialogs of a thread: a command that opens one runs as long as it is up.
BOOL CALLBACK AddModalWindow(HWND window, LPARAM data) {
  const std::string name = ClassOf(window);
  if (IsWindowVisible(window) && (name == "#32770" || name == "#32768"))
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

std::vector<HWND> ModalWindows(DWORD thread) {
  std::vector<HWND> windows;
  EnumThreadWindows(thread, AddModalWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

struct Answer {
  bool given = false;
  LRESULT result = 0;
};

VOID CALLBACK TakeAnswer(HWND, UINT, ULONG_PTR data, LRESULT result) {
  auto* answer = reinterpret_cast<Answer*>(data);
  answer->given = true;
  answer->result = result;
}

enum class Offer { kAnswered, kOpenedWindow, kEnded, kNoAnswer };

std::string InWait(const std::string& what) {
  return what + " in " + std::to_string(e2e::kStateWaitMs / 1000) + " s";
}

// Sends a message to the tray and waits until it has answered, or has opened a menu or a dialog
// from it (whose loop holds the answer back), or has ended. Not SendMessageTimeout: Wine
// withdraws a message that the tray has not read when the time-out passes, and the driver could
// not tell a message never read from one still being handled. A sent message is never lost.
Offer OfferToTray(HWND tray, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result,
                  int milliseconds = e2e::kStateWaitMs) {
  // An answer may come after the driver has stopped waiting for it: each lives to the end.
  static std::deque<Answer> answers;
  Answer& answer = answers.emplace_back();
  const DWORD thread = GetWindowThreadProcessId(tray, nullptr);
  const std::vector<HWND> before = ModalWindows(thread);
  if (!SendMessageCallbackA(tray, message, wparam, lparam, TakeAnswer,
                            reinterpret_cast<ULONG_PTR>(&answer)))
    return Offer::kEnded;
  for (int waited = 0;; waited += 20) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (answer.given) {
      result = answer.result;
      return Offer::kAnswered;
    }
    if (!IsWindow(tray)) return Offer::kEnded;
    for (HWND window : ModalWindows(thread))
      if (std::find(before.begin(), before.end(), window) == before.end())
        return Offer::kOpenedWindow;
    if (waited >= milliseconds) return Offer::kNoAnswer;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// The icon's notification; the tray handles it or drops it (while busy) without a word.
void Notify(HWND tray, int code) {
  LRESULT ignored = 0;
  if (OfferToTray(tray, WM_MOUSEMOVE, kTrayIconId, code, ignored) == Offer::kNoAnswer)
    Check(false, "the tray answers the notification " + std::to_string(code), InWait("no answer"));
}

// The tray answers 0 to a command it dropped because it was busy (with a click's handling,
// say): it is offered again while the checks' wait lasts.
void Command(HWND tray, UINT id, const std::string& name) {
  int offers = 0;
  for (int waited = 0;; waited += 100) {
    LRESULT taken = 0;
    ++offers;
    const Offer offer = OfferToTray(tray, WM_COMMAND, id, 0, taken);
    if (offer == Offer::kNoAnswer) {
      Check(false, "the tray takes the command " + name, InWait("no answer"));
      return;
    }
    if (offer != Offer::kAnswered || taken != 0) return;
    if (waited >= e2e::kStateWaitMs) {
      Check(false, "the tray takes the command " + name,
            InWait("dropped as busy at each of " + std::to_string(offers) + " offers"));
      return;
    }
    Sleep(100);
  }
}

int CountTrays() {
  int count = 0;
  HWND window = nullptr;
  while ((window = FindWindowExA(nullptr, window, kTrayWindowClass, nullptr)) != nullptr) ++count;
  return count;
}

// The popup menu is a window of class #32768 while it is up.
bool MenuOpen() {
  HWND menu = FindWindowA("#32768", nullptr);
  return menu != nullptr && IsWindowVisible(menu);
}

// The bar is the active window, the focus is in its terms box and the box's text is selected
// from start to end: the user can type over it at once.
bool BarTyping(HWND bar, std::string& seen) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (bar == nullptr || !GetGUIThreadInfo(GetWindowThreadProcessId(bar, nullptr), &info)) {
    seen = "no bar";
    return false;
  }
  HWND text = GetDlgItem(bar, kQueryTextId);
  // Across processes only the packed result of EM_GETSEL comes back, not its pointers.
  const LRESULT selection = SendMessageA(text, EM_GETSEL, 0, 0);
  const DWORD start = LOWORD(selection), end = HIWORD(selection);
  const DWORD length = static_cast<DWORD>(Text(text).size());
  seen = std::string("active ") + (info.hwndActive == bar ? "bar" : ClassOf(info.hwndActive)) +
         ", focus " + (info.hwndFocus == text ? "terms box" : ClassOf(info.hwndFocus)) +
         ", foreground " + (GetForegroundWindow() == bar ? "bar" : ClassOf(GetForegroundWindow())) +
         ", selection " + std::to_string(start) + "-" + std::to_string(end) + " of " +
         std::to_string(length);
  return info.hwndActive == bar && info.hwndFocus == text && GetForegroundWindow() == bar &&
         start == 0 && end == length;
}

BOOL CALLBACK MatchBalloon(HWND window, LPARAM found) {
  constexpr LONG kBalloonStyle = 0x40;  // TTS_BALLOON
  if (IsWindowVisible(window) && ClassOf(window) == "tooltips_class32" &&
      (GetWindowLongA(window, GWL_STYLE) & kBalloonStyle) != 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// A notification balloon that is up: a visible balloon tooltip of the notification area.
HWND Balloon() {
  HWND found = nullptr;
  EnumWindows(MatchBalloon, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool BalloonShown() {
  return Balloon() != nullptr;
}

std::wstring WideText(HWND window) {
  wchar_t buffer[512];
  const LRESULT length = SendMessageW(window, WM_GETTEXT, sizeof buffer / sizeof buffer[0],
                                      reinterpret_cast<LPARAM>(buffer));
  return std::wstring(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string Printable(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

// The popup menu as it stands on the screen: its rows read from the screen's pixels. Each entry
// is a separator or an item with its text's ink from left to right, a check mark left of the
// text, and whether the text is drawn dark (enabled) or grey (disabled).
struct MenuRow {
  bool separator = false;
  int left = 0, right = 0;  // the ink's first and last column
  bool checked = false;
  bool dark = false;
};

bool Same(const std::vector<MenuRow>& a, const std::vector<MenuRow>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MenuRow& x, const MenuRow& y) {
    return x.separator == y.separator && x.left == y.left && x.right == y.right &&
           x.checked == y.checked && x.dark == y.dark;
  });
}

int Luminance(std::uint32_t pixel) {
  return static_cast<int>(((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) /
         10;
}

std::vector<MenuRow> ReadMenu(HWND menu) {
  RECT r = ScreenRect(menu);
  const int width = r.right - r.left, height = r.bottom - r.top;
  const std::vector<std::uint32_t> pixels = e2e::ScreenPixels(r);
  auto at = [&](int x, int y) {
    return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
  };
  constexpr int kBorder = 3;
  const std::uint32_t ground = at(width / 2, kBorder);
  // Rows: 0 blank, 1 ink, 2 a separator's line across the menu.
  std::vector<int> kinds(static_cast<std::size_t>(height), 0);
  for (int y = kBorder; y < height - kBorder; ++y) {
    int ink = 0;
    for (int x = kBorder; x < width - kBorder; ++x) ink += at(x, y) != ground;
    kinds[static_cast<std::size_t>(y)] = ink * 10 > (width - 2 * kBorder) * 7 ? 2 : ink > 0;
  }
  std::vector<MenuRow> rows;
  std::vector<std::pair<int, int>> spans;  // the rows of each item's ink
  for (int y = kBorder; y < height - kBorder; ++y) {
    const int kind = kinds[static_cast<std::size_t>(y)];
    if (kind == 2) {
      if (rows.empty() || !rows.back().separator || y - spans.back().second > 1) {
        rows.push_back(MenuRow{true});
        spans.emplace_back(y, y);
      }
      spans.back().second = y;
    } else if (kind == 1) {
      // Ink within three rows of the last item's belongs to it: an underline below the letters.
      if (rows.empty() || rows.back().separator || y - spans.back().second > 3) {
        rows.push_back(MenuRow{});
        spans.emplace_back(y, y);
      }
      spans.back().second = y;
    }
  }
  // The text starts in one column; a check mark stands left of it.
  std::vector<int> lefts;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].separator) continue;
    int left = width;
    for (int y = spans[i].first; y <= spans[i].second; ++y)
      for (int x = kBorder; x < width - kBorder; ++x)
        if (at(x, y) != ground) left = std::min(left, x);
    lefts.push_back(left);
  }
  std::vector<int> sorted = lefts;
  std::sort(sorted.begin(), sorted.end());
  const int text_left = sorted.empty() ? 0 : sorted[sorted.size() / 2];
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].separator) continue;
    MenuRow& row = rows[i];
    row.left = width;
    for (int y = spans[i].first; y <= spans[i].second; ++y) {
      for (int x = kBorder; x < width - kBorder; ++x) {
        if (at(x, y) == ground) continue;
        if (x < text_left - 4) {
          row.checked = true;
          continue;
        }
        row.left = std::min(row.left, x);
        row.right = std::max(row.right, x);
        row.dark = row.dark || Luminance(at(x, y)) < 80;
      }
    }
  }
  return rows;
}

// The width of a caption's text in the menu's font, as the menu shows it.
int ShownWidth(const std::wstring& text) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  SIZE size = {0, 0};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return size.cx;
}

// STATES holds one letter per entry of the menu: "-" a separator, "n" an item, "c" a checked
// item, "g" a greyed item. The texts are the ones the user must see, ampersands resolved.
void ExpectMenuDrawn(const std::string& states) {
  static const wchar_t* const kShown[] = {L"Open Link File",
                                          L"Edit Link File",
                                          nullptr,
                                          L"Display Boxed",
                                          L"Display Horizontal",
                                          L"Keep On Top",
                                          nullptr,
                                          L"Show",
                                          L"Hide",
                                          nullptr,
                                          L"Help",
                                          nullptr,
                                          L"Clear Search History",
                                          L"Suggest While Typing",
                                          L"Show Engine Icons",
                                          nullptr,
                                          L"Settings...",
                                          L"Add Engine...",
                                          L"Import Engines...",
                                          L"About",
                                          L"Exit & Unload"};
  HWND menu = nullptr;
  WaitFor(
      [&] { return (menu = FindWindowA("#32768", nullptr)) != nullptr && IsWindowVisible(menu); });
  if (menu == nullptr) {
    Check(false, "the popup menu is open");
    return;
  }
  // The menu is read once it is drawn whole: the same rows twice running, as many as it has.
  const std::size_t entries = sizeof kShown / sizeof kShown[0];
  std::vector<MenuRow> rows, last;
  WaitFor([&] {
    last = rows;
    rows = ReadMenu(menu);
    return rows.size() == entries && Same(rows, last);
  });
  Check(rows.size() == entries && states.size() == entries,
        "the menu shows " + std::to_string(entries) + " entries",
        std::to_string(rows.size()) + " seen");
  for (std::size_t i = 0; i < rows.size() && i < entries && i < states.size(); ++i) {
    const MenuRow& row = rows[i];
    const char want = states[i];
    if (kShown[i] == nullptr || want == '-') {
      Check(row.separator && kShown[i] == nullptr && want == '-',
            "entry " + std::to_string(i + 1) + " is a separator");
      continue;
    }
    const std::string name = Printable(kShown[i]);
    const int expected = ShownWidth(kShown[i]);
    const int seen = row.separator ? 0 : row.right - row.left + 1;
    Check(!row.separator && std::abs(seen - expected) <= 3,
          "\"" + name + "\" is as wide as its text",
          std::to_string(seen) + " pixels, the text " + std::to_string(expected));
    Check(row.checked == (want == 'c'),
          "\"" + name + "\" is " + (want == 'c' ? "checked" : "not checked"));
    Check(row.dark == (want != 'g'), "\"" + name + "\" is " + (want == 'g' ? "greyed" : "enabled"));
  }
}

// bar visible|hidden|absent, bar topmost 0|1, bar enabled 0|1, bar typing
void ExpectBar(const std::string& what, const std::string& value) {
  if (what == "typing") {
    std::string seen;
    Check(WaitFor([&] { return BarTyping(Bar(), seen); }),
          "the bar is active with its terms selected in the focused terms box", seen);
    return;
  }
  std::function<bool(HWND)> holds;
  std::string description = "the bar is " + what;
  if (what == "visible" || what == "hidden") {
    holds = [what](HWND bar) {
      return bar != nullptr && (IsWindowVisible(bar) != FALSE) == (what == "visible");
    };
  } else if (what == "absent") {
    holds = [](HWND bar) { return bar == nullptr; };
  } else {
    const bool want = value == "1";
    const bool topmost = what == "topmost";
    description = std::string("the bar is ") + (want ? "" : "not ") + what;
    holds = [want, topmost](HWND bar) {
      if (bar == nullptr) return false;
      const bool is = topmost ? (GetWindowLongA(bar, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0
                              : IsWindowEnabled(bar) != FALSE;
      return is == want;
    };
  }
  Check(WaitFor([&] { return holds(Bar()); }), description);
}

// Every label and button of the About box, read with the wide call, which keeps every
// character, against the texts the box must show.
void ExpectAboutTexts(HWND about) {
  static const struct {
    AboutControl control;
    const wchar_t* text;
  } kTexts[] = {
      {AboutControl::Label1, L"QUER"},
      {AboutControl::Label2, L"LO"},
      {AboutControl::Label3, L"Version:  2.1"},
      {AboutControl::Label4, L"\u00A9 2026 The Querlo developers"},
      {AboutControl::Label5, L"Support: support@querlo.example"},
      {AboutControl::HomePage, L"Home Page"},
      {AboutControl::Close, L"&Close"},
  };
  for (const auto& expected : kTexts) {
    std::size_t i = 0;
    while (kAboutControls[i].control != expected.control) ++i;
    const AboutControlSpec& spec = kAboutControls[i];
    const bool button = spec.kind == AboutControlKind::Button;
    HWND control = GetDlgItem(
        about, button ? kAboutButtonIdBase + spec.index : kAboutLabelIdBase + static_cast<int>(i));
    const std::wstring seen = control != nullptr ? WideText(control) : L"(no control)";
    Check(seen == expected.text,
          std::string(spec.name) + " reads \"" + Printable(expected.text) + "\"",
          "\"" + Printable(seen) + "\"");
  }
}

// Centred by its inner size, which is 4680 x 2655 twips.
void ExpectAboutPlace(HWND about) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(about, &client);
  HDC screen = GetDC(nullptr);
  const int dpi_x = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const long want_width = std::lround(kAboutWidth * dpi_x / 1440.0);
  const long want_height = std::lround(kAboutHeight * dpi_y / 1440.0);
  Check(client.right == want_width && client.bottom == want_height,
        "the About box's inner area is 4680 x 2655 twips",
        std::to_string(client.right) + " x " + std::to_string(client.bottom) + " pixels");
  const RECT outer = ScreenRect(about);
  const long want_left = (GetSystemMetrics(SM_CXSCREEN) - client.right) / 2;
  const long want_top = (GetSystemMetrics(SM_CYSCREEN) - client.bottom) / 2;
  Check(std::labs(outer.left - want_left) <= 1 && std::labs(outer.top - want_top) <= 1,
        "the About box is placed by its inner size",
        "at " + std::to_string(outer.left) + "," + std::to_string(outer.top) + ", expected " +
            std::to_string(want_left) + "," + std::to_string(want_top));
}

void ExpectAboutStyle(HWND about) {
  const LONG style = GetWindowLongA(about, GWL_STYLE);
  const LONG ex_style = GetWindowLongA(about, GWL_EXSTYLE);
  Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) != 0,
        "the About box has a caption and a close box");
  Check((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0,
        "the About box has a fixed border and no minimize or maximize button");
  Check((ex_style & WS_EX_DLGMODALFRAME) != 0, "the About box has a dialog frame");
  Check(GetWindow(about, GW_OWNER) == Tray() && (ex_style & WS_EX_APPWINDOW) == 0,
        "the About box is owned by the tray window (no taskbar button)");
  // (Its window icon is checked on the screen: Wine answers WM_GETICON from another process
  // with nothing.)
}

void ExpectText(const std::string& title, const std::string& text) {
  HWND dialog = WaitDialog(title);
  if (dialog == nullptr) return;
  bool found = false;
  std::string seen;
  for (HWND child : Children(dialog)) {
    if (ClassOf(child) != "Static") continue;
    seen += "[" + Text(child) + "]";
    found = found || Text(child) == text;
  }
  Check(found, "dialog \"" + title + "\" says \"" + text + "\"", seen);
}

int Expect(const std::string& what, const std::string& a, const std::string& b) {
  if (what == "bar") {
    ExpectBar(a, b);
  } else if (what == "label") {
    std::string seen;
    const bool ok = WaitFor([&] {
      HWND label = BarControl("label");
      seen = label != nullptr ? Text(label) : "(no bar)";
      return seen == a;
    });
    Check(ok, "the bar's label shows \"" + a + "\"", "\"" + seen + "\"");
  } else if (what == "balloon") {
    Check(WaitFor([&] { return BalloonShown() == (a == "shown"); }), "a balloon is " + a);
  } else if (what == "balloon-text") {
    // A tooltip answers WM_GETTEXT with the text it shows. Waits as long as a program's start
    // may take, so that it can be asked while the program is still starting: the notification
    // area takes a balloon down again after 10 s.
    std::string seen = "(no balloon)";
    const bool ok = WaitFor(
        [&] {
          HWND balloon = Balloon();
          seen = balloon != nullptr ? Text(balloon) : "(no balloon)";
          return seen == a;
        },
        e2e::kStartWaitMs);
    Check(ok, "the balloon says \"" + a + "\"", "\"" + seen + "\"");
  } else if (what == "menu-drawn") {
    ExpectMenuDrawn(a);
  } else if (what == "menu") {
    Check(WaitFor([&] { return MenuOpen() == (a == "open"); }), "the popup menu is " + a);
  } else if (what == "dialog") {
    Check(WaitFor([&] { return (Dialog(a) != nullptr) == (b == "shown"); }),
          "dialog \"" + a + "\" is " + b);
  } else if (what == "text") {
    ExpectText(a, b);
  } else if (what == "about-texts" || what == "about-place" || what == "about-style") {
    HWND about = WaitDialog(kAboutCaption);
    if (about == nullptr) return 1;
    if (what == "about-texts") ExpectAboutTexts(about);
    if (what == "about-place") ExpectAboutPlace(about);
    if (what == "about-style") ExpectAboutStyle(about);
  } else {
    std::fprintf(stderr, "unknown check %s\n", what.c_str());
    return 2;
  }
  return 0;
}

// Types PATH into the file name field of the open-file dialog and presses Open.
void Choose(const std::string& title, const std::string& path) {
  HWND dialog = WaitDialog(title);
  if (dialog == nullptr) return;
  HWND name = GetDlgItem(dialog, 0x47C);                  // cmb13, the file name box
  if (name == nullptr) name = GetDlgItem(dialog, 0x480);  // edt1, in older dialogs
  Check(name != nullptr, "the chooser has a file name field");
  SetWindowTextA(name, path.c_str());
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  const std::string a = args.size() > 1 ? args[1] : "";
  const std::string b = args.size() > 2 ? args[2] : "";
  if (command == "count-trays") {
    std::printf("%d\n", CountTrays());
    return 0;
  }
  if (command == "hold-hotkey") {
    const std::optional<Hotkey> hotkey = ParseHotkey(a);
    const bool held = hotkey && RegisterHotKey(nullptr, kHotkeyId, hotkey->modifiers, hotkey->key);
    Check(held, "the driver holds the hotkey " + a);
    std::fflush(stdout);
    if (held) Sleep(static_cast<DWORD>(std::atoi(b.c_str()) * 1000));
    return held ? 0 : 1;
  }
  if (command == "text-of") {
    HWND text = BarControl(a == "bar" ? "text" : a);
    std::printf("%s\n", text != nullptr ? Text(text).c_str() : "(no bar)");
    return text != nullptr ? 0 : 1;
  }
  if (command == "set-text") {
    HWND text = BarControl("text");
    if (text != nullptr) SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a.c_str()));
    return text != nullptr ? 0 : 1;
  }
  if (command == "expect") return Expect(a, b, args.size() > 3 ? args[3] : "");
  if (command == "where" && a == "bar") return WhereBar(b);
  if (command == "where" && a == "tray-icon") return WhereTrayIcon();
  if (command == "press" || command == "close" || command == "where" || command == "choose") {
    HWND dialog = WaitDialog(a);
    if (dialog == nullptr) return 1;
    if (command == "choose") {
      Choose(a, b);
      return e2e::FailedChecks() != 0 ? 1 : 0;
    }
    HWND target = b.empty() ? dialog : Child(dialog, b, "Button");
    if (target == nullptr) {
      Check(false, "dialog \"" + a + "\" has a button \"" + b + "\"");
      return 1;
    }
    if (command == "press") PostMessageA(target, BM_CLICK, 0, 0);
    if (command == "close") PostMessageA(dialog, WM_CLOSE, 0, 0);
    if (command == "where") {
      const RECT r = ScreenRect(target);
      std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    return 0;
  }
  if (command == "rect") {
    HWND window = a == "bar" ? Bar() : WaitDialog(a);
    if (window == nullptr) return 1;
    PrintRect(window);
    return 0;
  }
  HWND tray = nullptr;
  WaitFor([&] { return (tray = Tray()) != nullptr; }, e2e::kStartWaitMs);
  if (tray == nullptr) {
    Check(false, "the tray window exists");
    return 1;
  }
  if (command == "notify") {
    Notify(tray, std::atoi(a.c_str()));
  } else if (command == "command" && MenuId(a) != 0) {
    Command(tray, MenuId(a), a);
  } else if (command == "end-session") {
    LRESULT agreed = 0;
    const Offer offer = OfferToTray(tray, WM_QUERYENDSESSION, 0, 0, agreed);
    Check(offer == Offer::kAnswered && agreed != 0, "the program agrees to the end of the session",
          offer == Offer::kAnswered ? "it refused"
          : offer == Offer::kEnded  ? "it ended"
                                    : InWait("no answer"));
    PostMessageA(tray, WM_ENDSESSION, TRUE, 0);
  } else {
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return querlo::e2e::RunCommandGroups(argc, argv, Run);
}
