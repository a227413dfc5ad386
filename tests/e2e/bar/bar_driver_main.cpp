// Drives the bar host through real window messages and checks what its window shows: texts,
// states, geometry against the work area, and colours read back from the screen.
//
//   querlo_bar_driver.exe COMMAND [ARGUMENTS] [-- COMMAND [ARGUMENTS]]...
//
// Every check prints one PASS or FAIL line; the exit status is 1 when any check failed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../driver_checks.h"
#include "bar/bar_window_win.h"
#include "host_commands.h"
#include "platform/twips.h"

namespace {

using querlo::RoundHalfEven;

using querlo::e2e::Check;
using querlo::e2e::Text;

// Adds a default time limit. Many conditions below store what they saw in an outer variable, so
// that after a timeout the FAIL line can still show the last value.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = querlo::e2e::kStateWaitMs) {
  return querlo::e2e::WaitFor(condition, milliseconds);
}

// Wide, because Wine hands an ANSI CB_GETLBTEXT across processes as wide characters.
std::vector<std::string> Items(HWND combo) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  // An error count of -1 skips the loop and gives an empty list.
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t wide[1024] = {};
    const LRESULT length =
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide));
    char narrow[2048] = {};
    // The length is passed explicitly, so no closing null is converted or counted. An empty or
    // unreadable item converts nothing and still takes its place in the list as an empty string.
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, wide, length > 0 ? static_cast<int>(length) : 0, narrow,
                            sizeof narrow, nullptr, nullptr);
    items.emplace_back(narrow, bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
  }
  return items;
}

// {"Web", "Films"} becomes "Web|Films", the form in which a script gives the list to `expect
// items`.
std::string Join(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : "|") + item;
  return joined;
}

// Handles of windows that belong to the bar's process; nothing here owns or closes them. They are
// looked up anew for each command except `host`, which does not use them.
struct Bar {
  HWND form = nullptr;
  HWND combo = nullptr;
  HWND label = nullptr;
  HWND text = nullptr;
  HWND go = nullptr;
  HWND min = nullptr;
  DWORD thread = 0;
};

// Waits for the bar's window and returns an empty Bar when it does not appear in time, so callers
// test `form` first. The controls are looked up once, without waiting.
Bar FindBar() {
  Bar bar;
  WaitFor([&] { return (bar.form = FindWindowA(querlo::kBarWindowClass, nullptr)) != nullptr; },
          querlo::e2e::kStartWaitMs);
  if (bar.form == nullptr) return bar;
  bar.combo = GetDlgItem(bar.form, querlo::kComboId);
  bar.label = GetDlgItem(bar.form, querlo::kLabelId);
  bar.text = GetDlgItem(bar.form, querlo::kQueryTextId);
  bar.go = GetDlgItem(bar.form, querlo::kGoId);
  bar.min = GetDlgItem(bar.form, querlo::kMinId);
  bar.thread = GetWindowThreadProcessId(bar.form, nullptr);
  return bar;
}

// An unknown name gives nullptr, the same as a control that was not found.
HWND Control(const Bar& bar, const std::string& name) {
  if (name == "bar") return bar.form;
  if (name == "combo") return bar.combo;
  if (name == "label") return bar.label;
  if (name == "text") return bar.text;
  if (name == "go") return bar.go;
  if (name == "min") return bar.min;
  return nullptr;
}

// The reverse of Control, for messages and comparisons: "none" means no window, "other" a window
// that is none of the bar's six.
std::string NameOf(const Bar& bar, HWND window) {
  for (const char* name : {"bar", "combo", "label", "text", "go", "min"}) {
    // The null test belongs to the comparison, as a control that was not found is null as well and
    // would otherwise match.
    if (window != nullptr && Control(bar, name) == window) return name;
  }
  return window == nullptr ? "none" : "other";
}

// GetFocus knows only the caller's own thread, so the focus is asked for through the bar's thread.
// cbSize has to be set before the call.
HWND Focus(const Bar& bar) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(bar.thread, &info) ? info.hwndFocus : nullptr;
}

RECT ScreenRect(HWND window) {
  RECT rect = {0, 0, 0, 0};
  GetWindowRect(window, &rect);
  return rect;
}

// A control's place within the bar's inner area.
RECT Place(const Bar& bar, HWND control) {
  RECT rect = ScreenRect(control);
  // A RECT is laid out as two POINTs, so both corners are converted in one call.
  MapWindowPoints(HWND_DESKTOP, bar.form, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// A COLORREF keeps red in its lowest byte, so the digits read blue, green, red: RGB(0, 0, 255)
// prints as FF0000.
std::string Hex(COLORREF colour) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%06lX", static_cast<unsigned long>(colour));
  return buffer;
}

// Twips and pixels as the program converts them.
double Tpp(int index) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  // An inch has 1440 twips, so at 96 dots per inch one pixel is 15 twips.
  return 1440.0 / dpi;
}
// At 96 dpi 500 twips are 33.33 pixels and become 33.
int P(int twips, int axis) {
  return static_cast<int>(RoundHalfEven(twips / Tpp(axis)));
}
// The way back does not restore what rounding took: those 33 pixels are 495 twips and not 500. The
// layout checks therefore use values read back from the windows and not the nominal ones.
int T(int pixels, int axis) {
  return static_cast<int>(RoundHalfEven(pixels * Tpp(axis)));
}
int Px(int twips) {
  return P(twips, LOGPIXELSX);
}
int Py(int twips) {
  return P(twips, LOGPIXELSY);
}
int Tx(int pixels) {
  return T(pixels, LOGPIXELSX);
}
int Ty(int pixels) {
  return T(pixels, LOGPIXELSY);
}

void CheckPlace(const std::string& what, const RECT& seen, int left, int top, int width,
                int height) {
  const int w = seen.right - seen.left, h = seen.bottom - seen.top;
  // A negative height is not compared; callers pass -1 where they set no expectation for it.
  const bool ok = seen.left == left && seen.top == top && w == width && (height < 0 || h == height);
  char detail[160];
  std::snprintf(detail, sizeof detail, "at %ld,%ld %dx%d, expected %d,%d %dx%d", seen.left,
                seen.top, w, h, left, top, width, height);
  Check(ok, what + " placed as the layout says", detail);
}

// The primary screen without the taskbar, in pixels. It stays all zero if the system call fails.
RECT WorkArea() {
  RECT area = {0, 0, 0, 0};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// The horizontal layout, worked out from the work area with every value read back in pixels,
// as the program reads its controls back.
void CheckHorizontal(const Bar& bar) {
  const RECT area = WorkArea();
  const int wl = Tx(area.left), wr = Tx(area.right), wb = Ty(area.bottom);
  const RECT form = ScreenRect(bar.form);
  const int bar_left = Px(wl);
  // With a work area 768 pixels high at 96 dpi, the top is (11520 - 475) / 15 = 736.33, so pixel
  // 736, and 475 twips make 32 pixels, which ends the bar exactly at 768.
  CheckPlace("horizontal bar", form, bar_left, Py(wb - 475), Px(wr - Tx(bar_left)), Py(475));
  const RECT combo = Place(bar, bar.combo);
  CheckPlace("horizontal Combo1", combo, Px(75), Py(75), Px(3800), -1);
  const RECT label = Place(bar, bar.label);
  // Starts 15 twips after the combo's real right edge. At 96 dpi a combo at pixel 5 and 253 pixels
  // wide gives 75 + 3795 + 15 = 3885 twips, pixel 259.
  const int label_left = Tx(combo.left) + Tx(combo.right - combo.left) + 15;
  CheckPlace("horizontal Label1", label, Px(label_left), Py(75), Px(2900), Py(315));
  RECT client;
  GetClientRect(bar.form, &client);
  const RECT go = Place(bar, bar.go);
  // GO is placed from the right edge. In a client area 1024 pixels wide at 96 dpi, with GO 33
  // pixels wide, this is 15360 - (495 + 15) - 75 = 14775 twips, pixel 985.
  const int go_left = Tx(client.right) - (Tx(go.right - go.left) + 15) - 75;
  CheckPlace("horizontal btnGo", go, Px(go_left), Py(75), Px(500), Py(315));
  const RECT text = Place(bar, bar.text);
  const int text_left = Tx(label.left) + Tx(label.right - label.left) + 15;
  // The text box takes the room that is left between the label and GO, less 15 twips, which is why
  // both are measured before it.
  CheckPlace("horizontal txtQuery", text, Px(text_left), Py(75),
             Px(Tx(go.left) - 15 - Tx(Px(text_left))), -1);
  Check(!IsWindowVisible(bar.min), "btnD hidden in the horizontal layout");
}

void CheckBoxed(const Bar& bar) {
  const RECT area = WorkArea();
  const int wl = Tx(area.left), wt = Ty(area.top), wr = Tx(area.right);
  // With a work area from 0 to 1024 pixels at 96 dpi, left is 15360 - 4010 = 11350 twips, pixel
  // 757. The bar is 267 pixels wide and so ends at 1024.
  int top = wt + 10, left = wr - 4010;
  if (left > wr - 4000) left = wr - 4000;
  // Comes last, so in a work area narrower than the bar the left edge stays visible.
  if (left < wl) left = wl;
  const RECT label = Place(bar, bar.label);
  CheckPlace("boxed Label1", label, Px(75), Py(75), Px(3300), -1);
  CheckPlace("boxed btnD", Place(bar, bar.min), Px(3390), Py(75), Px(535), -1);
  Check(IsWindowVisible(bar.min) != FALSE, "btnD shown in the boxed layout");
  const RECT text = Place(bar, bar.text);
  // Each row starts 330 twips below the top of the row before it as read back: at 96 dpi the rows
  // begin at pixels 5, 27 and 49.
  CheckPlace("boxed txtQuery", text, Px(75), Py(Ty(label.top) + 330), Px(3300), -1);
  CheckPlace("boxed btnGo", Place(bar, bar.go), Px(3390), Py(Ty(text.top)), Px(535), -1);
  const RECT combo = Place(bar, bar.combo);
  CheckPlace("boxed Combo1", combo, Px(75), Py(Ty(text.top) + 330), Px(3875), -1);
  // The bar ends 75 twips under the combo box, whose own height is measured and not assumed, so
  // this check has to follow the one of the combo.
  const int height = Ty(combo.top) + Ty(combo.bottom - combo.top) + 75;
  CheckPlace("boxed bar", ScreenRect(bar.form), Px(left), Py(top), Px(4000), Py(height));
}

// `back` is expected behind the label's text and in the frame, `fore` in the text itself.
struct Scheme {
  const char* name;
  COLORREF back;
  COLORREF fore;
};

bool FindScheme(const std::string& name, Scheme& scheme) {
  // Built at each call, so the "system" entry holds the colours that Windows uses at that moment.
  const Scheme schemes[] = {
      {"system", GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_CAPTIONTEXT)},
      {"black", RGB(0, 0, 0), RGB(255, 255, 255)},
      {"blue", RGB(0, 0, 255), RGB(255, 255, 255)},
      {"cyan", RGB(0, 255, 255), RGB(0, 0, 0)},
  };
  for (const Scheme& s : schemes) {
    if (name == s.name) {
      scheme = s;
      return true;
    }
  }
  // An unknown name leaves `scheme` untouched, and the caller ends with status 2.
  return false;
}

// A copy of part of the screen, read by screen coordinates.
class Shot {
 public:
  // The screen is read once here, so a scan over many pixels sees a single moment and does not go
  // back to the screen for each of them.
  explicit Shot(const RECT& rect) : rect_(rect), bits_(querlo::e2e::ScreenPixels(rect)) {}
  // Screen coordinates; CLR_INVALID outside the copy.
  COLORREF At(int x, int y) const {
    // The right and bottom edges lie outside, as usual for a RECT.
    if (x < rect_.left || x >= rect_.right || y < rect_.top || y >= rect_.bottom)
      return CLR_INVALID;
    // Rows follow one another from the top without padding, so the index is row times width plus
    // column.
    const DWORD bgr = bits_[static_cast<std::size_t>(y - rect_.top) *
                                static_cast<std::size_t>(rect_.right - rect_.left) +
                            static_cast<std::size_t>(x - rect_.left)];
    // The copy keeps blue in the lowest byte and a COLORREF keeps red there, so the two are
    // exchanged; otherwise blue and red would be mistaken for each other.
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
  }

 private:
  RECT rect_;
  std::vector<std::uint32_t> bits_;
};

// Takes a fresh copy of a single pixel on each call, as CheckPixel needs while it waits for a
// change.
COLORREF Pixel(int x, int y) {
  return Shot(RECT{x, y, x + 1, y + 1}).At(x, y);
}

// The screen's pixels show a change a moment after the window has made it.
void CheckPixel(int x, int y, COLORREF expected, const std::string& what) {
  COLORREF seen = CLR_INVALID;
  WaitFor([&] { return (seen = Pixel(x, y)) == expected; });
  Check(seen == expected, what,
        "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " + Hex(seen) +
            ", expected " + Hex(expected));
}

// Looks for the exact colour. One hit is enough, because smoothed letters hold many mixed shades
// besides the pure one.
bool AnyPixel(const RECT& rect, COLORREF colour) {
  const Shot shot(rect);
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      if (shot.At(x, y) == colour) return true;
    }
  }
  return false;
}

// The label in the scheme's colours, and the frame: 3 pixels along the path 2 pixels inside
// the edge, in the label's background, with the bar's own colour outside and inside it.
void CheckColours(const Bar& bar, const Scheme& scheme) {
  const std::string name = scheme.name;
  const RECT label = ScreenRect(bar.label);
  // Three pixels in from the corner is past the label's thin edge and away from its centred text.
  CheckPixel(label.left + 3, label.top + 3, scheme.back, "label background is " + name);
  // An empty label draws no text, so there would be no pixel to find.
  if (!Text(bar.label).empty()) {
    RECT inside = {label.left + 2, label.top + 2, label.right - 2, label.bottom - 2};
    Check(WaitFor([&] { return AnyPixel(inside, scheme.fore); }),
          "label text drawn in the " + name + " text colour");
  }
  const RECT form = ScreenRect(bar.form);
  const int mid_y = (form.top + form.bottom) / 2, mid_x = (form.left + form.right) / 2;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The right and bottom edges are exclusive, so the last column is right - 1. In a bar from 0 to
  // 100 the columns are 1, 2, 3 on the left and 98, 97, 96 on the right.
  for (int d = 1; d <= 3; ++d) {
    const std::string at = " (" + std::to_string(d) + " in)";
    CheckPixel(form.left + d, mid_y, scheme.back, "frame left edge" + at);
    CheckPixel(form.right - 1 - d, mid_y, scheme.back, "frame right edge" + at);
    CheckPixel(mid_x, form.top + d, scheme.back, "frame top edge" + at);
    CheckPixel(mid_x, form.bottom - 1 - d, scheme.back, "frame bottom edge" + at);
  }
  // The pixels just before and just after the three frame pixels must be plain, which proves that
  // the frame is neither wider nor shifted.
  CheckPixel(form.left, mid_y, face, "bar's own colour outside the frame");
  CheckPixel(form.left + 4, mid_y, face, "bar's own colour inside the frame");
}

// What is left of an outline at the other layout's size must be painted over: every pixel of
// the bar's bare surface between the frame and the controls is the bar's own colour.
void CheckNoOldOutline(const Bar& bar) {
  const RECT form = ScreenRect(bar.form);
  std::vector<RECT> controls;
  for (HWND child : {bar.combo, bar.label, bar.text, bar.go, bar.min}) {
    // A hidden button covers nothing, so its place is searched like the rest of the bare surface.
    if (IsWindowVisible(child)) controls.push_back(ScreenRect(child));
  }
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  std::string where;
  // `where` is both result and message: empty means clean. Each try takes a new picture, and the
  // first stray pixel fills the string, which ends both loops.
  WaitFor([&] {
    const Shot shot(form);
    where.clear();
    // Four pixels on each side are left out: the outermost one and the three of the frame.
    for (int y = form.top + 4; y < form.bottom - 4 && where.empty(); ++y) {
      for (int x = form.left + 4; x < form.right - 4 && where.empty(); ++x) {
        const POINT p = {x, y};
        bool on_control = false;
        for (const RECT& r : controls) on_control = on_control || PtInRect(&r, p);
        if (!on_control && shot.At(x, y) != face) {
          where = "pixel " + std::to_string(x - form.left) + "," + std::to_string(y - form.top) +
                  " of the bar is " + Hex(shot.At(x, y));
        }
      }
    }
    return where.empty();
  });
  Check(where.empty(), "no trace of an old outline inside the frame", where);
}

HWND FindMessageBox(const Bar& bar, const char* title) {
  HWND box = nullptr;
  WaitFor([&] {
    // "#32770" is the window class of standard dialogs in any program, so the title alone is not
    // enough and the box's thread is compared with the bar's.
    box = FindWindowA("#32770", title);
    return box != nullptr && GetWindowThreadProcessId(box, nullptr) == bar.thread;
  });
  return box;
}

// A message box of the bar's, with its title and text; answered with OK.
void AnswerMessage(const Bar& bar, const std::string& title, const std::string& text) {
  HWND box = FindMessageBox(bar, title.c_str());
  Check(box != nullptr, "a message box titled " + title);
  if (box == nullptr) return;
  // 0xFFFF is the control id a message box gives to its text.
  const std::string seen = Text(GetDlgItem(box, 0xFFFF));
  Check(seen == text, "message text \"" + text + "\"", "\"" + seen + "\"");
  // Posted, so the driver goes on at once; the next line then waits for the window to disappear.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  Check(WaitFor([&] { return !IsWindow(box); }), "message box closes on OK");
}

// GO with a category selected: the guard's message, then the category's empty description.
void CheckGuard(const Bar& bar) {
  // Posted and not sent: the click opens a modal message box, and a sent message would not return
  // until that box was closed, which only the next line does.
  PostMessageA(bar.go, BM_CLICK, 0, 0);
  AnswerMessage(bar, "Querlo", "No Specific Search Engine Selected");
  Check(WaitFor([&] { return Text(bar.label).empty(); }),
        "label shows the category's empty description", "\"" + Text(bar.label) + "\"");
}

// Returns 2 when the host window is absent or the name is not in the table, without waiting for
// either.
int HostCommand(const std::string& name) {
  const struct {
    const char* name;
    UINT message;
  } commands[] = {
      {"show", querlo::e2e::kHostShow},         {"hide", querlo::e2e::kHostHide},
      {"boxed", querlo::e2e::kHostLayoutBoxed}, {"horizontal", querlo::e2e::kHostLayoutHorizontal},
      {"reload", querlo::e2e::kHostReload},     {"quit", querlo::e2e::kHostQuit},
  };
  HWND host = FindWindowA(querlo::e2e::kHostWindowClass, nullptr);
  for (const auto& command : commands) {
    if (name == command.name && host != nullptr) {
      // Sent and not posted, so the host has handled the command before the next one in the script
      // starts.
      SendMessageA(host, command.message, 0, 0);
      return 0;
    }
  }
  std::fprintf(stderr, "no host, or no host command %s\n", name.c_str());
  return 2;
}

// The checks a script names one at a time, between real input and screenshots.
int Expect(const Bar& bar, const std::string& what, const std::string& value) {
  if (what == "items") {
    std::string seen;
    WaitFor([&] { return (seen = Join(Items(bar.combo))) == value; });
    Check(seen == value, "list items are " + value, seen);
  } else if (what == "selected") {
    const int expected = std::atoi(value.c_str());
    // Starts at -2, because -1 is a real answer of the combo box: nothing selected.
    int seen = -2;
    WaitFor([&] {
      return (seen = static_cast<int>(SendMessageA(bar.combo, CB_GETCURSEL, 0, 0))) == expected;
    });
    Check(seen == expected, "list selection is " + value, std::to_string(seen));
  } else if (what == "label") {
    std::string seen;
    WaitFor([&] { return (seen = Text(bar.label)) == value; });
    Check(seen == value, "label shows \"" + value + "\"", "\"" + seen + "\"");
  } else if (what == "visible") {
    const bool expected = value == "1";
    Check(WaitFor([&] { return (IsWindowVisible(bar.form) != FALSE) == expected; }),
          expected ? "bar shown" : "bar hidden");
  } else if (what == "focus") {
    HWND seen = nullptr;
    WaitFor([&] { return NameOf(bar, seen = Focus(bar)) == value; });
    Check(NameOf(bar, seen) == value, "focus in " + value, NameOf(bar, seen));
  } else if (what == "dropped") {
    const bool expected = value == "1";
    Check(WaitFor(
              [&] { return (SendMessageA(bar.combo, CB_GETDROPPEDSTATE, 0, 0) != 0) == expected; }),
          expected ? "list dropped down" : "list closed");
  } else if (what == "default") {
    const bool expected = value == "1";
    // The lowest four bits of the style hold the kind of button, so they are compared as one
    // number.
    const bool seen = (GetWindowLongA(bar.go, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    Check(seen == expected, expected ? "GO is the default button" : "GO is not the default");
  } else if (what == "topmost") {
    const bool expected = value == "1";
    const bool seen = (GetWindowLongA(bar.form, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    Check(seen == expected, expected ? "bar is topmost" : "bar is not topmost");
  } else if (what == "capture") {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(bar.thread, &info);
    char klass[64] = "";
    // The opened list is a window of its own and shows up as "other"; its class name in the detail
    // tells which window it was.
    if (info.hwndCapture != nullptr) GetClassNameA(info.hwndCapture, klass, sizeof klass);
    Check(NameOf(bar, info.hwndCapture) == value, "mouse capture: " + value,
          NameOf(bar, info.hwndCapture) + " " + klass);
  } else if (what == "at") {
    // Screen pixels, written "left,top" without a blank.
    const RECT form = ScreenRect(bar.form);
    const std::string seen = std::to_string(form.left) + "," + std::to_string(form.top);
    Check(seen == value, "bar at " + value, seen);
  } else {
    std::fprintf(stderr, "no check %s\n", what.c_str());
    return 2;
  }
  return 0;
}

void CheckWindowStyle(const Bar& bar) {
  const LONG style = GetWindowLongA(bar.form, GWL_STYLE);
  const LONG ex_style = GetWindowLongA(bar.form, GWL_EXSTYLE);
  // WS_CAPTION includes the border bit, so a result of zero rules out a plain border too.
  Check((style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU)) == 0 && (style & WS_POPUP) != 0,
        "bar is a popup without border, caption or control box");
  // A tool window stays off the taskbar unless WS_EX_APPWINDOW is set as well, so both bits
  // matter.
  Check((ex_style & WS_EX_TOOLWINDOW) != 0 && (ex_style & WS_EX_APPWINDOW) == 0,
        "bar has no taskbar button");
  const LONG combo = GetWindowLongA(bar.combo, GWL_STYLE);
  // The two lowest bits hold the combo's kind, and CBS_DROPDOWNLIST has both set; testing a single
  // bit would let the other kinds pass.
  Check((combo & 0x3) == CBS_DROPDOWNLIST, "Combo1 is a list-only drop-down");
  Check((GetWindowLongA(bar.label, GWL_EXSTYLE) & WS_EX_STATICEDGE) != 0 &&
            (GetWindowLongA(bar.label, GWL_STYLE) & SS_TYPEMASK) == SS_CENTER,
        "Label1 has a single border and centred text");
  // The ampersand belongs to the window text and marks G as the access key.
  Check(Text(bar.go) == "&GO" && Text(bar.min) == "Min", "button captions &GO and Min");
}

// The opened list of the bar's combo box: a top-level window of the bar's thread.
HWND DroppedList(const Bar& bar) {
  return querlo::e2e::OpenedComboList(bar.thread);
}

// The centre of item `index` of the opened list, on the screen.
void PrintItemCentre(const Bar& bar, int index) {
  HWND list = DroppedList(bar);
  if (list == nullptr) {
    Check(false, "the list is open");
    return;
  }
  RECT client;
  GetClientRect(list, &client);
  const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  // With rows 16 pixels high and row 2 at the top, item 5 is centred at (5 - 2) * 16 + 8 = 56. The
  // item has to be in view, as nothing here scrolls the list.
  POINT centre = {client.right / 2, (index - top) * height + height / 2};
  // Scripts move the real mouse, which needs screen coordinates.
  ClientToScreen(list, &centre);
  std::printf("%ld %ld\n", centre.x, centre.y);
}

void PrintCentre(HWND window) {
  const RECT rect = ScreenRect(window);
  std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Carries out one command and returns its status: 0 for success, 1 for a failed check, 2 for a
// command or name it does not know. Arguments left out count as empty strings.
int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  const std::string arg1 = args.size() > 1 ? args[1] : "";
  const std::string arg2 = args.size() > 2 ? args[2] : "";
  // Goes to the host's own window and needs no bar, so it comes before the wait for the bar.
  if (command == "host") return HostCommand(arg1);
  const Bar bar = FindBar();
  if (bar.form == nullptr) {
    Check(false, "the bar window exists");
    return 1;
  }
  if (command == "style") {
    CheckWindowStyle(bar);
  } else if (command == "geometry") {
    if (arg1 == "boxed") {
      CheckBoxed(bar);
    } else {
      CheckHorizontal(bar);
    }
  } else if (command == "colours") {
    Scheme scheme;
    if (!FindScheme(arg1, scheme)) return 2;
    CheckColours(bar, scheme);
  } else if (command == "clean") {
    CheckNoOldOutline(bar);
  } else if (command == "guard") {
    CheckGuard(bar);
  } else if (command == "message") {
    AnswerMessage(bar, arg1, arg2);
  } else if (command == "pick") {  // a selection as the user makes it
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
    // cause is sent by hand afterwards; without it the bar would not react.
    SendMessageA(bar.combo, CB_SETCURSEL, static_cast<WPARAM>(std::atoi(arg1.c_str())), 0);
    SendMessageA(bar.form, WM_COMMAND, MAKEWPARAM(querlo::kComboId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(bar.combo));
  } else if (command == "close-list") {
    SendMessageA(bar.combo, CB_SHOWDROPDOWN, FALSE, 0);
  } else if (command == "type") {
    // Replaces the whole text in one step; no key presses are involved.
    SendMessageA(bar.text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(arg1.c_str()));
  } else if (command == "click") {
    // Sent, so it returns after the click has been handled. A click that opens a message box would
    // hold the driver here until the box is closed; `guard` posts its click for that reason.
    SendMessageA(Control(bar, arg1), BM_CLICK, 0, 0);
  } else if (command == "where" && arg1 == "item") {
    PrintItemCentre(bar, std::atoi(arg2.c_str()));
  } else if (command == "where") {
    PrintCentre(Control(bar, arg1));
  } else if (command == "rect") {
    const RECT rect = ScreenRect(Control(bar, arg1));
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
  } else if (command == "expect") {
    // An unknown check name outranks a failed check in the status.
    return Expect(bar, arg1, arg2) != 0 ? 2 : (querlo::e2e::FailedChecks() != 0 ? 1 : 0);
  } else {
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
  }
  return querlo::e2e::FailedChecks() != 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before any position or resolution is read, or Windows could report scaled values
  // that do not match the pixels on the screen.
  querlo::e2e::BeDpiAware();
  // Each group between "--" arguments reaches Run as a command of its own.
  return querlo::e2e::RunCommandGroups(argc, argv, Run);
}
