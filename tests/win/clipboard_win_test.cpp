// The selection clipboard's save and restore against the real clipboard: pictures held as
// metafiles come back whole, and a clipboard past the save's budget is left alone; the wait for
// the hotkey's keys against the real keyboard state; and another program's copy during the
// waits.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>

#include "platform/clipboard_win.h"

namespace querlo {
namespace {

constexpr const char* kBigFormat = "QuerloTestBigFormat";
constexpr int kRenderMilliseconds = 100;

// Renders a format only when asked for it, and slowly, as a spreadsheet renders a large copy.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_RENDERFORMAT) {
    Sleep(kRenderMilliseconds);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 16);
    if (memory != nullptr && SetClipboardData(static_cast<UINT>(w), memory) == nullptr)
      GlobalFree(memory);
    return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

std::string EnhMetafileBits(HENHMETAFILE metafile) {
  std::string bits(GetEnhMetaFileBits(metafile, 0, nullptr), '\0');
  GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), reinterpret_cast<BYTE*>(&bits[0]));
  return bits;
}

std::string MetafileBits(HMETAFILE metafile) {
  std::string bits(GetMetaFileBitsEx(metafile, 0, nullptr), '\0');
  GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), &bits[0]);
  return bits;
}

// Each picture format alone, as a program that copies a picture leaves it: what it holds,
// described so that a copy compares equal.
HANDLE PutEnhMetafile() {
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(dc, 10, 10, 200, 120);
  Ellipse(dc, 40, 20, 90, 70);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  return SetClipboardData(CF_ENHMETAFILE, metafile);
}

std::string DescribeEnhMetafile(HANDLE handle) {
  return EnhMetafileBits(static_cast<HENHMETAFILE>(handle));
}

HANDLE PutMetafilePicture() {
  HDC dc = CreateMetaFileA(nullptr);
  Rectangle(dc, 10, 10, 200, 120);
  METAFILEPICT picture = {MM_ANISOTROPIC, 2540, 1270, CloseMetaFile(dc)};
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof picture);
  std::memcpy(GlobalLock(memory), &picture, sizeof picture);
  GlobalUnlock(memory);
  return SetClipboardData(CF_METAFILEPICT, memory);
}

std::string DescribeMetafilePicture(HANDLE handle) {
  METAFILEPICT picture = {};
  std::memcpy(&picture, GlobalLock(handle), sizeof picture);
  GlobalUnlock(handle);
  return std::to_string(picture.mm) + " " + std::to_string(picture.xExt) + "x" +
         std::to_string(picture.yExt) + " " + MetafileBits(picture.hMF);
}

constexpr double kCopyBudgetMs = 50;
constexpr const wchar_t* kCopiedText = L"copied words";

double NowMs() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The source program: on a thread of its own, with a window of its own (EmptyClipboard with
// none makes SetClipboardData fail), it opens the clipboard, says so, and copies its text;
// `copy_ms` is how long from the clipboard opened to closed again, once the copier is gone.
class Copier {
 public:
  explicit Copier(double& copy_ms)
      : copy_ms_(copy_ms),
        opened_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        thread_(CreateThread(nullptr, 0, Run, this, 0, nullptr)) {}
  ~Copier() {
    // Answers what the copy sends this thread until it is done, as a message loop would.
    const double start = NowMs();
    while (MsgWaitForMultipleObjects(1, &thread_, FALSE, 5000, QS_ALLINPUT) != WAIT_OBJECT_0 &&
           NowMs() - start < 5000) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    CloseHandle(thread_);
    CloseHandle(opened_);
  }
  Copier(const Copier&) = delete;
  Copier& operator=(const Copier&) = delete;

  bool WaitUntilOpened() const { return WaitForSingleObject(opened_, 5000) == WAIT_OBJECT_0; }

 private:
  static DWORD WINAPI Run(void* self) {
    static_cast<Copier*>(self)->Copy();
    return 0;
  }
  void Copy() {
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    const double start = NowMs();
    while (!OpenClipboard(window) && NowMs() - start < 2000) Sleep(1);
    const double opened = NowMs();
    SetEvent(opened_);
    EmptyClipboard();
    const std::size_t bytes = (std::wcslen(kCopiedText) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), kCopiedText, bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    CloseClipboard();
    copy_ms_ = NowMs() - opened;
    DestroyWindow(window);
  }

  double& copy_ms_;
  HANDLE opened_;
  HANDLE thread_;
};

class WinClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = OwnerProc;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "QuerloClipboardTestWindow";
    RegisterClassA(&window_class);  // a second test finds it registered already
    window_ = CreateWindowExA(0, window_class.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { DestroyWindow(window_); }
  WindowHandle Owner() const { return reinterpret_cast<WindowHandle>(window_); }

  // Empties the clipboard, owned by the test's window, and lets `put` fill it.
  template <class Put>
  void Fill(Put put) {
    ASSERT_TRUE(OpenClipboard(window_));
    EmptyClipboard();
    put();
    CloseClipboard();
  }
  // What `describe` says of the clipboard's `format`; "absent" when it holds none.
  template <class Describe>
  std::string Held(UINT format, Describe describe) {
    if (!OpenClipboard(window_)) return "not opened";
    HANDLE handle = GetClipboardData(format);
    const std::string held = handle != nullptr ? describe(handle) : "absent";
    CloseClipboard();
    return held;
  }

  HWND window_ = nullptr;
};

// Windows makes no bitmap from a metafile: one not saved was lost for good ("saved 0 formats").
TEST_F(WinClipboard, PicturesHeldAsMetafilesComeBack) {
  const struct Case {
    const char* name;
    UINT format;
    HANDLE (*put)();
    std::string (*describe)(HANDLE);
  } kCases[] = {
      {"an enhanced metafile alone", CF_ENHMETAFILE, PutEnhMetafile, DescribeEnhMetafile},
      {"a metafile picture alone", CF_METAFILEPICT, PutMetafilePicture, DescribeMetafilePicture},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Fill([&] { ASSERT_NE(c.put(), nullptr); });
    const std::string before = Held(c.format, c.describe);
    ASSERT_NE(before, "absent");

    Win32SelectionClipboard clipboard;
    const ClipboardSave save = clipboard.Save();
    ASSERT_EQ(save.status, ClipboardSave::Status::kSaved);
    EXPECT_TRUE(std::any_of(save.items.begin(), save.items.end(),
                            [&](const ClipboardItem& item) { return item.format == c.format; }))
        << "saved " << save.items.size() << " format(s)";

    Fill([] { SetClipboardData(CF_UNICODETEXT, GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2)); });
    ASSERT_TRUE(clipboard.Restore(Owner(), save.items));
    EXPECT_EQ(Held(c.format, c.describe), before);
  }
}

// Saving blocks every program's clipboard and may hold all of it twice: past the budget,
// nothing is kept, and the clipboard stays as it was.
TEST_F(WinClipboard, PastTheBudgetNothingIsSaved) {
  const UINT big = RegisterClipboardFormatA(kBigFormat);
  const struct Case {
    const char* name;
    std::size_t bytes;
    int milliseconds;
    bool delay_rendered;
    ClipboardSave::Status status;
  } kCases[] = {
      {"within both", 4096, 10000, false, ClipboardSave::Status::kSaved},
      {"more bytes than allowed", 1000, 10000, false, ClipboardSave::Status::kTooLarge},
      {"rendered within the time", 4096, 10000, true, ClipboardSave::Status::kSaved},
      {"rendered too slowly", 4096, kRenderMilliseconds / 4, true,
       ClipboardSave::Status::kTooLarge},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Fill([&] {
      if (c.delay_rendered) {
        SetClipboardData(big, nullptr);  // the owner renders it when asked
        return;
      }
      HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2000);
      SetClipboardData(big, memory);
    });
    Win32SelectionClipboard clipboard(c.bytes, c.milliseconds);
    const ClipboardSave save = clipboard.Save();
    EXPECT_EQ(save.status, c.status);
    if (c.status == ClipboardSave::Status::kTooLarge) {
      EXPECT_TRUE(save.items.empty());
    }
    EXPECT_TRUE(IsClipboardFormatAvailable(big));
  }
}

void PressShift(bool down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = VK_SHIFT;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

// A key still down when the wait ends must say so: the copy would reach the window as
// Ctrl+Shift+C, and its Ctrl-up would let go of the user's Ctrl.
TEST(WinSelectionKeys, AKeyStillDownAtTheEndOfTheWaitIsSaid) {
  Win32SelectionClipboard clipboard;
  ASSERT_TRUE(clipboard.WaitForKeysUp({VK_SHIFT}, 100)) << "Shift was down before the test";
  PressShift(true);
  const bool up = clipboard.WaitForKeysUp({VK_CONTROL, VK_SHIFT}, 100);
  PressShift(false);
  EXPECT_FALSE(up);
  EXPECT_TRUE(clipboard.WaitForKeysUp({VK_CONTROL, VK_SHIFT}, 100));
}

// Down for the life of the object, and up again however the test ends.
struct ShiftHeld {
  ShiftHeld() { PressShift(true); }
  ~ShiftHeld() { PressShift(false); }
  ShiftHeld(const ShiftHeld&) = delete;
  ShiftHeld& operator=(const ShiftHeld&) = delete;
};

// After a put-back this thread's window owns the clipboard, and a program that copies then waits
// in EmptyClipboard until that window has answered WM_DESTROYCLIPBOARD: each of the selection
// search's waits must answer it at once, not when the wait ends.
TEST_F(WinClipboard, AnotherProgramsCopyIsAnsweredDuringEachWait) {
  const struct Case {
    const char* name;
    bool shift_held;  // for the whole wait, which then gives up after its time
    // The wait, begun once the copier has the clipboard open; says what it came to.
    std::string (*wait)(Win32SelectionClipboard& clipboard, unsigned long before);
    std::string expected;
  } kCases[] = {
      {"the keys coming up", true,
       [](Win32SelectionClipboard& clipboard, unsigned long) {
         return std::string(clipboard.WaitForKeysUp({VK_SHIFT}, 200) ? "up" : "held");
       },
       "held"},
      {"the copy arriving", false,
       [](Win32SelectionClipboard& clipboard, unsigned long before) {
         return std::string(clipboard.WaitForChange(before, 500) ? "changed" : "unchanged");
       },
       "changed"},
      // The copier holds the clipboard open until its copy is done.
      {"the clipboard opening", false,
       [](Win32SelectionClipboard& clipboard, unsigned long) {
         return clipboard.ReadText().value_or("nothing read");
       },
       "copied words"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::optional<ShiftHeld> shift;
    // Seen up first, then down before the copier starts, so that the wait holds from its
    // start. Without the first look, Wine never showed this press after the Settings window's
    // test had run in the same program.
    if (c.shift_held) {
      ASSERT_TRUE(Win32SelectionClipboard().WaitForKeysUp({VK_SHIFT}, 100)) << "Shift was down";
      shift.emplace();
      const DWORD start = GetTickCount();
      while (GetAsyncKeyState(VK_SHIFT) >= 0 && GetTickCount() - start < 1000) Sleep(5);
      ASSERT_LT(GetAsyncKeyState(VK_SHIFT), 0) << "Shift is not seen down";
    }
    Win32SelectionClipboard clipboard;
    ASSERT_TRUE(clipboard.Restore(Owner(), {{CF_UNICODETEXT, std::string("e\0\0\0", 4)}}));
    ASSERT_EQ(GetClipboardOwner(), window_);
    const unsigned long before = clipboard.SequenceNumber();
    double copy_ms = -1;
    {
      Copier copier(copy_ms);
      ASSERT_TRUE(copier.WaitUntilOpened());
      EXPECT_EQ(c.wait(clipboard, before), c.expected);
    }
    EXPECT_GE(copy_ms, 0);
    EXPECT_LT(copy_ms, kCopyBudgetMs);
  }
}

}  // namespace
}  // namespace querlo
