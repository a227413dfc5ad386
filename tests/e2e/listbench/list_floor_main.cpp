// The floor the bar's list is timed against: the least a Win32 program does to show a
// category's engines. A plain list-only combo box; each time it is asked (kFillMessage), it
// reads the link file again, finds the category's header line and adds the names of the
// engine lines below it with CB_ADDSTRING, then drops the list down.
//
//   querlo_list_floor.exe LINKFILE CATEGORY
#include <windows.h>

#include <string>
#include <string_view>

#include "list_bench.h"

namespace {

std::string g_path;
std::string g_category;
HWND g_combo = nullptr;

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(GetFileSize(file, nullptr));
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
  bytes.resize(got);
  CloseHandle(file);
  return bytes;
}

void Fill() {
  const std::string bytes = ReadWhole(g_path);
  SendMessageA(g_combo, CB_RESETCONTENT, 0, 0);
  std::string_view text(bytes);
  bool in_block = false;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    if (!text.empty() && text[0] == '\r') text.remove_prefix(1);
    if (!text.empty() && text[0] == '\n') text.remove_prefix(1);
    const std::size_t bars = line.find("|||");
    if (!in_block) {
      in_block = line == g_category;
    } else if (bars == std::string_view::npos) {
      break;
    } else {
      const std::string name(line.substr(0, bars));
      SendMessageA(g_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
  }
  SendMessageA(g_combo, CB_SHOWDROPDOWN, TRUE, 0);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == querlo::e2e::kFillMessage) {
    Fill();
    return 1;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  g_path = __argv[1];
  g_category = __argv[2];
  WNDCLASSA description = {};
  description.lpfnWndProc = Procedure;
  description.hInstance = instance;
  description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  description.lpszClassName = querlo::e2e::kFloorWindowClass;
  RegisterClassA(&description);
  HWND window =
      CreateWindowExA(WS_EX_TOOLWINDOW, querlo::e2e::kFloorWindowClass, "floor",
                      WS_POPUP | WS_VISIBLE, 0, 400, 400, 30, nullptr, nullptr, instance, nullptr);
  // The bar's font and the bar's opened height (240 pixels), so that as many rows are drawn.
  HFONT font =
      CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
  g_combo =
      CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 2,
                      2, 254, 240, window, nullptr, instance, nullptr);
  SendMessageA(g_combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  DeleteObject(font);
  return 0;
}
