// Times the bar's list on querlo.exe beside the floor program (list_floor_main.cpp), in one
// run, and prints each figure as a ratio of the two: never an absolute time as a verdict.
//
//   querlo_list_bench.exe open INDEX ENGINES ROUNDS
//       opens category INDEX of the bar's list (ENGINES engines) and has the floor fill the same
//       names, ROUNDS times each, in turns; each is timed from the request to the opened list
//       drawn. Checks the bar's median within 3 times the floor's.
//   querlo_list_bench.exe keystroke LINKFILE BIG SMALL TYPED ENGINE ROUNDS
//       a keystroke in the text box (a letter, then a backspace), timed until the bar has drawn
//       what it changed, with the link file LINKFILE
//       the copy of BIG, then of SMALL, in turns; TYPED is the text it starts from, and with
//       BIG the label must name ENGINE. Checks the median with BIG within 2 times SMALL's.
//
// Each figure is printed as "FIGURE NAME VALUE"; each check as PASS or FAIL.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../driver_checks.h"
#include "bar/bar_window_win.h"
#include "links/list_items.h"
#include "list_bench.h"

namespace {

using querlo::e2e::Check;

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? 0 : times[times.size() / 2];
}

void Figure(const std::string& name, double value) {
  std::printf("FIGURE %s %.2f\n", name.c_str(), value);
  std::fflush(stdout);
}

// Wide, as Wine hands a combo box's texts across processes.
std::string ItemText(HWND combo, int index) {
  wchar_t wide[512] = {};
  const LRESULT length =
      SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide));
  char narrow[1024] = {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length > 0 ? static_cast<int>(length) : 0,
                                        narrow, sizeof narrow, nullptr, nullptr);
  return std::string(narrow, bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
}

int Count(HWND combo) {
  return static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
}

// The opened list of `thread`'s combo box, drawn now: what the user sees is the end of it.
void DrawOpenedList(DWORD thread) {
  HWND list = querlo::e2e::OpenedComboList(thread);
  if (list != nullptr) RedrawWindow(list, nullptr, nullptr, RDW_UPDATENOW);
}

struct Windows {
  HWND bar = nullptr, combo = nullptr, label = nullptr, text = nullptr;
  DWORD bar_thread = 0;
  HWND floor = nullptr, floor_combo = nullptr;
  DWORD floor_thread = 0;
};

bool Find(Windows& w, bool with_floor) {
  querlo::e2e::WaitFor(
      [&] { return (w.bar = FindWindowA(querlo::kBarWindowClass, nullptr)) != nullptr; },
      querlo::e2e::kStartWaitMs);
  if (with_floor)
    querlo::e2e::WaitFor(
        [&] { return (w.floor = FindWindowA(querlo::e2e::kFloorWindowClass, nullptr)) != nullptr; },
        querlo::e2e::kStartWaitMs);
  if (w.bar == nullptr || (with_floor && w.floor == nullptr)) return false;
  w.combo = GetDlgItem(w.bar, querlo::kComboId);
  w.label = GetDlgItem(w.bar, querlo::kLabelId);
  w.text = GetDlgItem(w.bar, querlo::kQueryTextId);
  w.bar_thread = GetWindowThreadProcessId(w.bar, nullptr);
  if (with_floor) {
    w.floor_combo = GetWindow(w.floor, GW_CHILD);
    w.floor_thread = GetWindowThreadProcessId(w.floor, nullptr);
  }
  return true;
}

// A pick as the user makes it: the selection, then the notice the list sends its parent.
void Pick(const Windows& w, int index) {
  SendMessageA(w.combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(w.bar, WM_COMMAND, MAKEWPARAM(querlo::kComboId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(w.combo));
}

double TimeBarOpening(const Windows& w, int index) {
  if (ItemText(w.combo, 0) != querlo::kHomePageItem) Pick(w, 0);  // back up to the categories
  SendMessageA(w.combo, CB_SHOWDROPDOWN, FALSE, 0);
  const double start = Now();
  Pick(w, index);
  DrawOpenedList(w.bar_thread);
  const double took = Now() - start;
  SendMessageA(w.combo, CB_SHOWDROPDOWN, FALSE, 0);
  return took;
}

double TimeFloorFill(const Windows& w) {
  const double start = Now();
  SendMessageA(w.floor, querlo::e2e::kFillMessage, 0, 0);
  DrawOpenedList(w.floor_thread);
  const double took = Now() - start;
  SendMessageA(w.floor_combo, CB_SHOWDROPDOWN, FALSE, 0);
  return took;
}

int Open(int index, int engines, int rounds) {
  Windows w;
  if (!Find(w, true)) {
    Check(false, "the bar and the floor are there");
    return 1;
  }
  std::vector<double> bar, floor;
  for (int round = 0; round < rounds; ++round) {
    // In turns, the order changing every round, so that load elsewhere falls on both alike.
    if (round % 2 == 0) floor.push_back(TimeFloorFill(w));
    bar.push_back(TimeBarOpening(w, index));
    if (round % 2 != 0) floor.push_back(TimeFloorFill(w));
  }
  Pick(w, 0);
  SendMessageA(w.combo, CB_SHOWDROPDOWN, FALSE, 0);
  Pick(w, index);
  Check(Count(w.combo) == engines + 1, "the bar lists the category's engines after its first row",
        std::to_string(Count(w.combo)) + " rows");
  Check(Count(w.floor_combo) == engines, "the floor lists the same engines",
        std::to_string(Count(w.floor_combo)) + " rows");
  Check(ItemText(w.combo, engines) == ItemText(w.floor_combo, engines - 1),
        "the last engine is the same in both", ItemText(w.combo, engines));
  SendMessageA(w.combo, CB_SHOWDROPDOWN, FALSE, 0);
  const double ratio = Median(bar) / std::max(Median(floor), 0.001);
  Figure("open-bar-ms", Median(bar));
  Figure("open-floor-ms", Median(floor));
  Figure("open-ratio", ratio);
  Check(ratio <= 3.0, "opening the category takes at most 3 times the floor",
        std::to_string(ratio));
  return 0;
}

// One letter and its backspace: two keystrokes, each handled before SendMessage returns, and
// each over once the bar shows what it changed (the box, the label).
double TimeKeystrokes(const Windows& w) {
  const double start = Now();
  for (const WPARAM key : {static_cast<WPARAM>('a'), static_cast<WPARAM>(VK_BACK)}) {
    SendMessageW(w.text, WM_CHAR, key, 1);
    RedrawWindow(w.bar, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  return (Now() - start) / 2;
}

std::string Text(HWND window) {
  return querlo::e2e::Text(window);
}

int Keystroke(const std::vector<std::string>& args) {
  if (args.size() < 7) return 2;
  const std::string& link_file = args[1];
  const std::string& big = args[2];
  const std::string& small = args[3];
  const std::string& typed = args[4];
  const std::string& engine = args[5];
  const int rounds = std::atoi(args[6].c_str());
  Windows w;
  if (!Find(w, false)) {
    Check(false, "the bar is there");
    return 1;
  }
  SendMessageA(w.text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
  std::vector<double> with_big, with_small;
  for (int round = 0; round < 2 * rounds; ++round) {
    const bool is_big = round % 2 == 0;
    if (!CopyFileA((is_big ? big : small).c_str(), link_file.c_str(), FALSE)) {
      Check(false, "the link file is replaced", link_file);
      return 1;
    }
    TimeKeystrokes(w);  // the first reading of a changed file checks its encoding
    std::vector<double>& times = is_big ? with_big : with_small;
    for (int n = 0; n < 5; ++n) times.push_back(TimeKeystrokes(w));
    if (is_big && round == 0)
      Check(Text(w.label).find(engine) != std::string::npos, "the label names the keyword's engine",
            Text(w.label));
  }
  const double ratio = Median(with_big) / std::max(Median(with_small), 0.001);
  Figure("keystroke-big-ms", Median(with_big));
  Figure("keystroke-small-ms", Median(with_small));
  Figure("keystroke-ratio", ratio);
  Check(ratio <= 2.0, "a keystroke with the large file takes at most 2 times one with the small",
        std::to_string(ratio));
  return 0;
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  if (command == "open" && args.size() >= 4)
    return Open(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), std::atoi(args[3].c_str()));
  if (command == "keystroke") return Keystroke(args);
  std::fprintf(stderr, "unknown command %s\n", command.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  querlo::e2e::BeDpiAware();
  return querlo::e2e::RunCommandGroups(argc, argv, Run);
}
