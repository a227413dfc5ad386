// Reads the engines' icons off the bar's dropped list, on the screen: each row's rectangle comes
// from the list itself (LB_GETITEMRECT of its ComboLBox window), and the icon's square from the
// DPI, 16 pixels at 96 with its left edge 2 pixels in, scaled, vertically centred.
//
//   querlo_icons_driver.exe COMMAND [ARGUMENTS] [-- COMMAND [ARGUMENTS]]...
//
//   open INDEX ITEMS      picks entry INDEX as the user does and reads the rows at once: checks
//                         they are ITEMS (joined by |) and prints "ROWS-AT MS", when they were
//                         read, in milliseconds since the epoch
//   icon ROW RRGGBB       the row's icon is that colour, all over its square and only there
//   globe ROW OTHER RRGGBB,...  the row shows the same drawing as row OTHER (two hosts without
//                         an icon: the neutral globe), in none of those colours
//   plain ROW RRGGBB,...  the row shows none of those colours where an icon would be
//   rect list|bar         prints left top right bottom of the dropped list or of the bar
//   memory                prints the bar's process's private bytes, in KiB
//   answers MS SECONDS    for SECONDS, the bar answers each message within MS milliseconds
//                         (one every 20 ms); prints the slowest answer
//
// Every check waits for its state and prints PASS or FAIL; the exit status is 1 when one failed.
#include <windows.h>
// After windows.h, on which it depends.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../driver_checks.h"
#include "bar/bar_window_win.h"

namespace {

using querlo::e2e::Check;

bool WaitFor(const std::function<bool()>& condition) {
  return querlo::e2e::WaitFor(condition, querlo::e2e::kStateWaitMs);
}

std::string Hex(COLORREF colour) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", GetRValue(colour), GetGValue(colour),
                GetBValue(colour));
  return buffer;
}

COLORREF ParseColour(const std::string& hex) {
  const unsigned long value = std::strtoul(hex.c_str(), nullptr, 16);
  return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::vector<COLORREF> ParseColours(const std::string& list) {
  std::vector<COLORREF> colours;
  std::stringstream in(list);
  for (std::string one; std::getline(in, one, ',');) colours.push_back(ParseColour(one));
  return colours;
}

// Scaling and blending may move a channel by a step or two; the colours the stage serves lie
// far apart.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

struct Windows {
  HWND bar = nullptr;
  HWND combo = nullptr;
  DWORD thread = 0;
};

Windows FindBar() {
  Windows found;
  querlo::e2e::WaitFor(
      [&] { return (found.bar = FindWindowA(querlo::kBarWindowClass, nullptr)) != nullptr; },
      querlo::e2e::kStartWaitMs);
  if (found.bar == nullptr) return found;
  found.combo = GetDlgItem(found.bar, querlo::kComboId);
  found.thread = GetWindowThreadProcessId(found.bar, nullptr);
  return found;
}

// The opened list of the bar's combo box: a top-level window of the bar's thread.
HWND DroppedList(const Windows& bar) {
  HWND list = nullptr;
  WaitFor([&] { return (list = querlo::e2e::OpenedComboList(bar.thread)) != nullptr; });
  return list;
}

// Wide, because Wine hands an ANSI CB_GETLBTEXT across processes as wide characters.
std::string Rows(HWND combo) {
  std::string joined;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t wide[1024] = {};
    const LRESULT length =
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide));
    char narrow[2048] = {};
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide, length > 0 ? static_cast<int>(length) : 0, narrow,
                            sizeof narrow, nullptr, nullptr);
    joined += (i == 0 ? "" : "|") + std::string(narrow, bytes > 0 ? bytes : 0);
  }
  return joined;
}

long long NowMs() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return static_cast<long long>((ticks - 116444736000000000ULL) / 10000);
}

void Open(const Windows& bar, int index, const std::string& expected) {
  SendMessageA(bar.combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(bar.bar, WM_COMMAND, MAKEWPARAM(querlo::kComboId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(bar.combo));
  std::string seen = Rows(bar.combo);
  const bool at_once = seen == expected;
  if (!at_once) WaitFor([&] { return (seen = Rows(bar.combo)) == expected; });
  const long long read_at = NowMs();
  Check(at_once, "the rows are there as the category opens: " + expected,
        at_once            ? ""
        : seen == expected ? "only after a wait"
                           : "\"" + seen + "\"");
  std::printf("ROWS-AT %lld\n", read_at);
}

// Where row ROW's icon goes, on the screen, and the row's own background beside it.
struct Square {
  RECT row = {0, 0, 0, 0};
  int left = 0, top = 0, size = 0;
  COLORREF background = CLR_INVALID;
};

bool RowSquare(HWND list, int row, Square& square) {
  RECT rect;
  if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&rect)) == LB_ERR) {
    return false;
  }
  MapWindowPoints(list, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  square.row = rect;
  square.size = MulDiv(16, dpi, 96);
  square.left = rect.left + MulDiv(2, dpi, 96);
  square.top = rect.top + (rect.bottom - rect.top - square.size) / 2;
  return true;
}

class Shot {
 public:
  explicit Shot(const RECT& rect) : rect_(rect), bits_(querlo::e2e::ScreenPixels(rect)) {}
  COLORREF At(int x, int y) const {
    if (x < rect_.left || x >= rect_.right || y < rect_.top || y >= rect_.bottom)
      return CLR_INVALID;
    const DWORD bgr = bits_[static_cast<std::size_t>(y - rect_.top) *
                                static_cast<std::size_t>(rect_.right - rect_.left) +
                            static_cast<std::size_t>(x - rect_.left)];
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
  }

 private:
  RECT rect_;
  std::vector<std::uint32_t> bits_;
};

// How much of the square (and a pixel above and below, since centring may round either way)
// is near `colour`, or with `unlike` set, is not.
int Count(const Shot& shot, const Square& s, COLORREF colour, bool unlike = false) {
  int count = 0;
  for (int y = s.top - 1; y <= s.top + s.size; ++y) {
    for (int x = s.left; x < s.left + s.size; ++x) count += Near(shot.At(x, y), colour) != unlike;
  }
  return count;
}

// The icon fills its square: everything but a pixel's rim (where scaling blends) is the colour,
// and it reaches no further, along the square's middle row and column.
bool IconThere(const Shot& shot, const Square& s, COLORREF colour) {
  for (int y = s.top + 1; y < s.top + s.size - 1; ++y) {
    for (int x = s.left + 1; x < s.left + s.size - 1; ++x) {
      if (!Near(shot.At(x, y), colour)) return false;
    }
  }
  const int mid_x = s.left + s.size / 2, mid_y = s.top + s.size / 2;
  return !Near(shot.At(s.left - 1, mid_y), colour) &&
         !Near(shot.At(s.left + s.size, mid_y), colour) &&
         !Near(shot.At(mid_x, s.top - 2), colour) &&
         !Near(shot.At(mid_x, s.top + s.size + 1), colour);
}

// What the square shows, for a failure's message: where the colour spans along the middle row
// and column, relative to the row's corner, and the middle pixel.
std::string Describe(const Shot& shot, const Square& s, COLORREF colour) {
  const int mid_x = s.left + s.size / 2, mid_y = s.top + s.size / 2;
  const int row_left = s.row.left, row_top = s.row.top;
  const int width = s.row.right - row_left, height = s.row.bottom - row_top;
  int x0 = -1, x1 = -1, y0 = -1, y1 = -1;
  for (int x = row_left; x < row_left + 3 * s.size; ++x) {
    if (Near(shot.At(x, mid_y), colour)) x1 = x - row_left, x0 = x0 < 0 ? x1 : x0;
  }
  for (int y = row_top; y < row_top + height; ++y) {
    if (Near(shot.At(mid_x, y), colour)) y1 = y - row_top, y0 = y0 < 0 ? y1 : y0;
  }
  char text[200];
  std::snprintf(text, sizeof text,
                "middle pixel %s, background %s; %s spans x %d..%d, y %d..%d of the row %dx%d; "
                "wanted x %d..%d",
                Hex(shot.At(mid_x, mid_y)).c_str(), Hex(s.background).c_str(), Hex(colour).c_str(),
                x0, x1, y0, y1, width, height, s.left - row_left, s.left - row_left + s.size - 1);
  return text;
}

// Beyond the text, at the row's right end, inside any focus rectangle.
COLORREF BackgroundOf(const Shot& shot, const Square& s) {
  return shot.At(s.row.right - 4, (s.row.top + s.row.bottom) / 2);
}

// Waits for `ok` on a fresh copy of the row; the failure says what the last copy showed.
void CheckRow(const Windows& bar, int row, const std::string& what,
              const std::function<bool(const Shot&, const Square&)>& ok,
              const std::function<std::string(const Shot&, const Square&)>& describe) {
  HWND list = DroppedList(bar);
  Square square;
  if (list == nullptr || !RowSquare(list, row, square)) {
    Check(false, what, list == nullptr ? "the list is not dropped down" : "no such row");
    return;
  }
  std::string detail;
  const bool seen = WaitFor([&] {
    const Shot shot(square.row);
    square.background = BackgroundOf(shot, square);
    if (ok(shot, square)) return true;
    detail = describe(shot, square);
    return false;
  });
  Check(seen, what, seen ? "" : detail);
}

void CheckIcon(const Windows& bar, int row, COLORREF colour) {
  CheckRow(
      bar, row, "row " + std::to_string(row) + " shows the icon of colour " + Hex(colour),
      [&](const Shot& shot, const Square& s) { return IconThere(shot, s, colour); },
      [&](const Shot& shot, const Square& s) { return Describe(shot, s, colour); });
}

// None of `colours` covers more than a quarter of the square.
bool NoneOf(const Shot& shot, const Square& s, const std::vector<COLORREF>& colours) {
  const int area = s.size * (s.size + 2);
  for (COLORREF colour : colours) {
    if (4 * Count(shot, s, colour) > area) return false;
  }
  return true;
}

std::string Counts(const Shot& shot, const Square& s, const std::vector<COLORREF>& colours) {
  std::string detail = "of " + std::to_string(s.size * (s.size + 2)) + " pixels, " +
                       std::to_string(Count(shot, s, s.background, true)) +
                       " are not the background " + Hex(s.background);
  for (COLORREF colour : colours) {
    detail += ", " + std::to_string(Count(shot, s, colour)) + " are " + Hex(colour);
  }
  return detail;
}

void CheckPlain(const Windows& bar, int row, const std::vector<COLORREF>& colours,
                const std::string& what) {
  CheckRow(
      bar, row, what, [&](const Shot& shot, const Square& s) { return NoneOf(shot, s, colours); },
      [&](const Shot& shot, const Square& s) { return Counts(shot, s, colours); });
}

// Where the square is drawn over, as a mask, so that rows of other backgrounds compare.
std::vector<bool> Drawn(const Shot& shot, const Square& s) {
  std::vector<bool> mask;
  for (int y = s.top - 1; y <= s.top + s.size; ++y) {
    for (int x = s.left; x < s.left + s.size; ++x)
      mask.push_back(!Near(shot.At(x, y), s.background));
  }
  return mask;
}

// The globe of a host without an icon: drawn over an eighth of the square at least, in none of
// `colours`, and the same drawing as in row `other`, another such host's: a row's text could
// also cover the square, but two names do not cover it alike.
void CheckGlobe(const Windows& bar, int row, int other, const std::vector<COLORREF>& colours) {
  HWND list = DroppedList(bar);
  Square square, twin;
  const std::string what = "rows " + std::to_string(row) + " and " + std::to_string(other) +
                           " show the same globe, in none of the icons' colours";
  if (list == nullptr || !RowSquare(list, row, square) || !RowSquare(list, other, twin)) {
    Check(false, what, list == nullptr ? "the list is not dropped down" : "no such rows");
    return;
  }
  std::string detail;
  const bool seen = WaitFor([&] {
    const Shot shot(square.row), twin_shot(twin.row);
    square.background = BackgroundOf(shot, square);
    twin.background = BackgroundOf(twin_shot, twin);
    const std::vector<bool> mask = Drawn(shot, square), twin_mask = Drawn(twin_shot, twin);
    int drawn = 0, differ = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
      drawn += mask[i];
      differ += mask[i] != twin_mask[i];
    }
    if (8 * drawn >= static_cast<int>(mask.size()) && 4 * differ <= square.size &&
        NoneOf(shot, square, colours)) {
      return true;
    }
    detail = Counts(shot, square, colours) + "; " + std::to_string(differ) +
             " pixels differ from row " + std::to_string(other) + "'s drawing";
    return false;
  });
  Check(seen, what, seen ? "" : detail);
}

VOID CALLBACK TakeAnswer(HWND, UINT, ULONG_PTR data, LRESULT) {
  *reinterpret_cast<bool*>(data) = true;
}

// WM_NULL, answered by the bar's thread as soon as it reads it. A callback and not
// SendMessageTimeout, whose time-out Wine turns into a message withdrawn: a late answer is
// still seen (each answer's flag lives to the end).
void CheckAnswers(const Windows& bar, int most_ms, int seconds) {
  static std::vector<std::unique_ptr<bool>> answers;
  DWORD slowest = 0;
  bool lost = false;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < static_cast<DWORD>(seconds) * 1000 &&
         slowest <= static_cast<DWORD>(most_ms)) {
    answers.push_back(std::make_unique<bool>(false));
    bool& answered = *answers.back();
    const DWORD sent = GetTickCount();
    if (!SendMessageCallbackA(bar.bar, WM_NULL, 0, 0, TakeAnswer,
                              reinterpret_cast<ULONG_PTR>(&answered))) {
      lost = true;
      break;
    }
    while (!answered && GetTickCount() - sent < 5000) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      if (!answered) MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    slowest = std::max(slowest, GetTickCount() - sent);
    Sleep(20);
  }
  std::printf("SLOWEST %lu\n", slowest);
  Check(!lost && slowest <= static_cast<DWORD>(most_ms),
        "the bar answers within " + std::to_string(most_ms) + " ms for " + std::to_string(seconds) +
            " s",
        lost ? "the bar is gone" : "the slowest answer took " + std::to_string(slowest) + " ms");
}

// K32GetProcessMemoryInfo is kernel32's from Windows 7 on (and Wine's), found at run time: no
// psapi import, and the headers declare it only for a newer _WIN32_WINNT.
void PrintMemory(const Windows& bar) {
  using MemoryInfo = BOOL(WINAPI*)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);
  const auto memory_info = reinterpret_cast<MemoryInfo>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo")));
  DWORD process_id = 0;
  GetWindowThreadProcessId(bar.bar, &process_id);
  const HANDLE process =
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id);
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  const bool read = memory_info != nullptr && process != nullptr &&
                    memory_info(process, &counters, sizeof counters);
  if (process != nullptr) CloseHandle(process);
  std::printf("PRIVATE %lu\n",
              read ? static_cast<unsigned long>(counters.PagefileUsage / 1024) : 0ul);
  Check(read, "the bar's process's memory is read");
}

void PrintRect(HWND window) {
  RECT rect = {0, 0, 0, 0};
  if (window != nullptr) GetWindowRect(window, &rect);
  std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  const std::string arg1 = args.size() > 1 ? args[1] : "";
  const std::string arg2 = args.size() > 2 ? args[2] : "";
  const Windows bar = FindBar();
  if (bar.bar == nullptr) {
    Check(false, "the bar window exists");
    return 1;
  }
  const int row = std::atoi(arg1.c_str());
  if (command == "open") {
    Open(bar, row, arg2);
  } else if (command == "icon") {
    CheckIcon(bar, row, ParseColour(arg2));
  } else if (command == "globe") {
    CheckGlobe(bar, row, std::atoi(arg2.c_str()), ParseColours(args.size() > 3 ? args[3] : ""));
  } else if (command == "plain") {
    CheckPlain(bar, row, ParseColours(arg2), "row " + arg1 + " shows none of the icons " + arg2);
  } else if (command == "memory") {
    PrintMemory(bar);
  } else if (command == "answers") {
    CheckAnswers(bar, row, std::atoi(arg2.c_str()));
  } else if (command == "rect") {
    PrintRect(arg1 == "bar" ? bar.bar : DroppedList(bar));
  } else {
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
  }
  return querlo::e2e::FailedChecks() != 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  querlo::e2e::BeDpiAware();
  return querlo::e2e::RunCommandGroups(argc, argv, Run);
}
