// The sizes the shell and the common dialogs see at run time. Both read the record's first
// field to learn which version of it they were given, so a wrong size is no compile error and
// no crash: the icon is shown all the same, the dialog still opens. Only the call itself shows
// it, so these tests step into it: they point this program's import of the entry point at a
// recorder.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, on which they depend.
#include <commdlg.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "platform/window_system_win.h"

namespace querlo {
namespace {

#ifdef _WIN64
// No size is fixed for 64-bit Windows: the same versions of the records as the product's.
const DWORD kNotifyIconSize = NOTIFYICONDATAA_V1_SIZE;
const DWORD kOpenFileNameSize = OPENFILENAME_SIZE_VERSION_400A;
#else
// The product's: the first version of each record on 32-bit Windows.
const DWORD kNotifyIconSize = 88;
const DWORD kOpenFileNameSize = 76;
#endif

// Points this program's import of `dll`!`name` at `replacement` while it lives. Calls through
// the import table reach the replacement; found() is false when the program does not import
// that entry point.
class ImportPatch {
 public:
  ImportPatch(const char* dll, const char* name, void* replacement) {
    slot_ = FindSlot(dll, name);
    if (slot_ != nullptr) original_ = Swap(replacement);
  }
  ~ImportPatch() {
    if (slot_ != nullptr) Swap(original_);
  }
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;
  bool found() const { return slot_ != nullptr; }
  void* original() const { return original_; }

 private:
  static ULONG_PTR* FindSlot(const char* dll, const char* name) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
    for (; module->Name != 0; ++module) {
      if (lstrcmpiA(reinterpret_cast<char*>(base + module->Name), dll) != 0) continue;
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
      for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        auto* import = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<char*>(import->Name), name) == 0)
          return reinterpret_cast<ULONG_PTR*>(&slots->u1.Function);
      }
    }
    return nullptr;
  }
  void* Swap(void* target) {
    DWORD protection = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protection);
    void* previous = reinterpret_cast<void*>(*slot_);
    *slot_ = reinterpret_cast<ULONG_PTR>(target);
    VirtualProtect(slot_, sizeof *slot_, protection, &protection);
    return previous;
  }

  ULONG_PTR* slot_ = nullptr;
  void* original_ = nullptr;
};

using NotifyIconProc = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAA);
NotifyIconProc real_notify_icon = nullptr;
std::string notify_calls;  // "message:size " per call

BOOL WINAPI RecordNotifyIcon(DWORD message, PNOTIFYICONDATAA data) {
  notify_calls += std::to_string(message) + ":" + std::to_string(data->cbSize) + " ";
  return real_notify_icon(message, data);
}

DWORD open_file_size = 0;

BOOL WINAPI RecordOpenFileName(LPOPENFILENAMEA record) {
  open_file_size = record->lStructSize;
  return FALSE;  // as if cancelled: no dialog needed
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcA(window, message, w, l);
}

TEST(RecordSizes, TheIconIsAddedChangedAndRemovedWithTheFirstVersionsSize) {
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = PlainProc;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.lpszClassName = "QuerloRecordSizes";
  RegisterClassA(&window_class);
  HWND window = CreateWindowExA(0, "QuerloRecordSizes", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);

  ImportPatch patch("shell32.dll", "Shell_NotifyIconA", reinterpret_cast<void*>(&RecordNotifyIcon));
  ASSERT_TRUE(patch.found()) << "Shell_NotifyIconA is not imported from shell32.dll";
  real_notify_icon = reinterpret_cast<NotifyIconProc>(patch.original());
  notify_calls.clear();

  NotifyIconData data;
  data.window = reinterpret_cast<WindowHandle>(window);
  data.id = 1;
  data.flags = 7;
  data.callback_message = 512;
  data.icon = reinterpret_cast<WindowHandle>(LoadIconA(nullptr, MAKEINTRESOURCEA(32512)));
  std::memcpy(data.tip, "Querlo 2.1", 11);
  Win32WindowSystem system;
  EXPECT_TRUE(system.NotifyIcon(NotifyAction::Add, data));  // the shell took the record
  system.NotifyIcon(NotifyAction::Modify, data);
  system.NotifyIcon(NotifyAction::Delete, data);

  const std::string size = std::to_string(kNotifyIconSize);
  EXPECT_EQ(notify_calls, "0:" + size + " 1:" + size + " 2:" + size + " ");
  DestroyWindow(window);
}

TEST(RecordSizes, TheChooserIsOpenedWithTheFirstVersionsSize) {
  ImportPatch patch("comdlg32.dll", "GetOpenFileNameA",
                    reinterpret_cast<void*>(&RecordOpenFileName));
  ASSERT_TRUE(patch.found()) << "GetOpenFileNameA is not imported from comdlg32.dll";
  open_file_size = 0;

  OpenFileRequest request;
  request.filter = std::string("Text Files\0*.txt\0", 17);
  request.filter_index = 1;
  request.initial_buffer = std::string(256, ' ');
  request.title = "Querlo Link File To Open";
  request.flags = 6144;
  std::string path = "unchanged";
  Win32WindowSystem system;
  EXPECT_FALSE(system.GetOpenFileName(request, path));

  EXPECT_EQ(open_file_size, kOpenFileNameSize);
  EXPECT_EQ(path, "unchanged");
}

}  // namespace
}  // namespace querlo
