// Works querlo.exe's Add Engine and Import Engines windows from outside: opens them with the
// tray's commands, finds their controls for real clicks and keys, puts texts into fields and
// checks what they show.
//
//   querlo_engines_driver.exe COMMAND [ARGUMENTS] [-- COMMAND [ARGUMENTS]]...
//
//   command N              WM_COMMAND N to the tray window, as a script sends it
//   where CONTROL          prints the centre of a control (or of the window: add, import)
//   set CONTROL TEXT       puts TEXT into an edit field, as typing would (its change is told)
//   expect WHAT ...        a check, printing PASS or FAIL:
//     window add|import shown|absent, text CONTROL TEXT, enabled CONTROL 0|1, focus CONTROL,
//     items CONTROL TEXT (a list's or a combo box's entries, joined by "|")
//
//   CONTROL: address, find, words, stop, address-line, name, name-line, keyword, keyword-line,
//   category, category-line, description, description-line, template, try, add, cancel (of the
//   Add Engine window); sources, progress, summary, import, close (of the Import window).
//
// A check waits a few seconds for its condition. The exit status is 1 when any check failed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../driver_checks.h"
#include "res/engine_ids.h"
#include "tray/add_engine_controller.h"
#include "tray/import_controller.h"

namespace {

using namespace querlo;

using e2e::Check;
using e2e::Text;

bool WaitFor(const std::function<bool()>& condition, int milliseconds = e2e::kStateWaitMs) {
  return e2e::WaitFor(condition, milliseconds);
}

struct Named {
  const char* name;
  const char* caption;  // the window it is in
  int id;
};
constexpr Named kControls[] = {
    {"address", discover::kAddEngineTitle, IDC_AE_ADDRESS},
    {"find", discover::kAddEngineTitle, IDC_AE_FIND},
    {"words", discover::kAddEngineTitle, IDC_AE_WORDS},
    {"stop", discover::kAddEngineTitle, IDC_AE_STOP},
    {"address-line", discover::kAddEngineTitle, IDC_AE_ADDRESS_LINE},
    {"name", discover::kAddEngineTitle, IDC_AE_NAME},
    {"name-line", discover::kAddEngineTitle, IDC_AE_NAME_LINE},
    {"keyword", discover::kAddEngineTitle, IDC_AE_KEYWORD},
    {"keyword-line", discover::kAddEngineTitle, IDC_AE_KEYWORD_LINE},
    {"category", discover::kAddEngineTitle, IDC_AE_CATEGORY},
    {"category-line", discover::kAddEngineTitle, IDC_AE_CATEGORY_LINE},
    {"description", discover::kAddEngineTitle, IDC_AE_DESCRIPTION},
    {"description-line", discover::kAddEngineTitle, IDC_AE_DESCRIPTION_LINE},
    {"template", discover::kAddEngineTitle, IDC_AE_TEMPLATE},
    {"try", discover::kAddEngineTitle, IDC_AE_TRY},
    {"add", discover::kAddEngineTitle, IDC_AE_ADD},
    {"cancel", discover::kAddEngineTitle, IDCANCEL},
    {"sources", kImportCaption, IDC_IM_SOURCES},
    {"progress", kImportCaption, IDC_IM_PROGRESS},
    {"summary", kImportCaption, IDC_IM_LINE},
    {"import", kImportCaption, IDC_IM_IMPORT},
    {"close", kImportCaption, IDCANCEL},
};

const Named* FindControl(const std::string& name) {
  for (const Named& control : kControls)
    if (name == control.name) return &control;
  return nullptr;
}

const char* CaptionOf(const std::string& window) {
  return window == "import" ? kImportCaption : discover::kAddEngineTitle;
}

struct Found {
  std::string caption;
  std::vector<HWND> windows;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  if (IsWindowVisible(window) && std::string(name) == "#32770" && Text(window) == found->caption)
    found->windows.push_back(window);
  return TRUE;
}

std::vector<HWND> Windows(const std::string& caption) {
  Found found{caption, {}};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

std::size_t OpenWindows() {
  return Windows(discover::kAddEngineTitle).size() + Windows(kImportCaption).size();
}

HWND WaitWindow(const std::string& caption) {
  HWND window = nullptr;
  WaitFor([&] {
    const std::vector<HWND> windows = Windows(caption);
    window = windows.empty() ? nullptr : windows.front();
    return window != nullptr;
  });
  if (window == nullptr) Check(false, "the window " + caption + " is open");
  return window;
}

HWND Control(const std::string& name) {
  const Named* control = FindControl(name);
  if (control == nullptr) {
    Check(false, "a control named " + name);
    return nullptr;
  }
  HWND window = WaitWindow(control->caption);
  return window != nullptr ? GetDlgItem(window, control->id) : nullptr;
}

HWND Focused(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// A list box's or a combo box's entries, joined by "|", read wide.
std::string Items(HWND control) {
  char klass[32] = "";
  GetClassNameA(control, klass, sizeof klass);
  const bool list = std::string(klass) == "ListBox";
  const UINT count_message = list ? LB_GETCOUNT : CB_GETCOUNT;
  const UINT length_message = list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
  const UINT text_message = list ? LB_GETTEXT : CB_GETLBTEXT;
  std::string joined;
  const LRESULT count = SendMessageW(control, count_message, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring wide(static_cast<std::size_t>(SendMessageW(control, length_message, i, 0)) + 1,
                      L'\0');
    const LRESULT got = SendMessageW(control, text_message, i, reinterpret_cast<LPARAM>(&wide[0]));
    wide.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    char buffer[1024];
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()),
                                          buffer, sizeof buffer, nullptr, nullptr);
    joined += (i > 0 ? "|" : "") + std::string(buffer, bytes > 0 ? bytes : 0);
  }
  return joined;
}

int Expect(const std::string& what, const std::string& a, const std::string& b) {
  if (what == "window") {
    const bool ok = WaitFor([&] { return Windows(CaptionOf(a)).empty() == (b == "absent"); });
    Check(ok, std::string("the window ") + CaptionOf(a) + " is " + b);
    return 0;
  }
  HWND control = Control(a);
  if (control == nullptr) return 1;
  std::string seen;
  bool ok = false;
  if (what == "text") {
    ok = WaitFor([&] { return (seen = Text(control)) == b; });
  } else if (what == "items") {
    ok = WaitFor([&] { return (seen = Items(control)) == b; });
  } else if (what == "enabled") {
    ok = WaitFor([&] { return (seen = IsWindowEnabled(control) ? "1" : "0") == b; });
  } else if (what == "focus") {
    // A combo box's focus is in its edit field.
    ok = WaitFor([&] {
      HWND focus = Focused(control);
      return focus == control || (focus != nullptr && GetParent(focus) == control);
    });
    if (!ok) seen = "the focus elsewhere";
  } else {
    std::fprintf(stderr, "unknown check %s\n", what.c_str());
    return 2;
  }
  Check(ok, what + " " + a + " " + b, "\"" + seen + "\"");
  return 0;
}

// The text goes in wide, so that every character arrives as it is: WM_SETTEXT, after which
// the edit tells its dialog of the change as typing would.
void SetText(HWND control, const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], length);
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  const std::string a = args.size() > 1 ? args[1] : "";
  const std::string b = args.size() > 2 ? args[2] : "";
  if (command == "command") {
    e2e::SendTrayCommand(static_cast<unsigned>(std::atoi(a.c_str())), OpenWindows);
    return 0;
  }
  if (command == "where") {
    HWND target = a == "add" || a == "import" ? WaitWindow(CaptionOf(a)) : Control(a);
    if (target == nullptr) return 1;
    RECT r = {0, 0, 0, 0};
    GetWindowRect(target, &r);
    std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return 0;
  }
  if (command == "set") {
    HWND control = Control(a);
    if (control == nullptr) return 1;
    SetText(control, b);
    return 0;
  }
  if (command == "expect") return Expect(a, b, args.size() > 3 ? args[3] : "");
  std::fprintf(stderr, "unknown command %s\n", command.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  e2e::BeDpiAware();
  return querlo::e2e::RunCommandGroups(argc, argv, Run);
}
