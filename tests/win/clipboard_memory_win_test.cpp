// What the selection clipboard holds of the program's memory while it reads the real clipboard,
// counted by this program's own allocator (heap_peak.h): a large selection is held once beside
// the clipboard's block, and a copy that runs out of memory leaves no block locked.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "heap_peak.h"
#include "platform/clipboard_win.h"

namespace querlo {
namespace {

constexpr const char* kFormat = "QuerloTestMemoryFormat";

class WinClipboardMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    heap::SetLimit(0);
    DestroyWindow(window_);
  }

  // Empties the clipboard and puts `bytes` of global memory on it as `format`.
  void Put(UINT format, const void* bytes, std::size_t size) {
    ASSERT_TRUE(OpenClipboard(window_));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    ASSERT_NE(memory, nullptr);
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    EXPECT_NE(SetClipboardData(format, memory), nullptr);
    CloseClipboard();
  }

  // How many times the clipboard's block of `format` is locked; -1 when it holds none.
  int LockCount(UINT format) {
    if (!OpenClipboard(window_)) return -1;
    HANDLE handle = GetClipboardData(format);
    const int count =
        handle != nullptr ? static_cast<int>(GlobalFlags(handle) & GMEM_LOCKCOUNT) : -1;
    CloseClipboard();
    return count;
  }

  HWND window_ = nullptr;
};

// Held as the block's bytes, then as wide text, then converted, a selection of megabytes took
// five times its length in a 32-bit process; the text alone is its length once.
TEST_F(WinClipboardMemory, ALargeSelectionIsHeldOnceAsItIsRead) {
  constexpr std::size_t kLength = std::size_t{1} << 20;
  // Text, its NUL, and more of the block after it, which is not text.
  std::wstring block(kLength, L'a');
  block += std::wstring(4096, L'\0');
  Put(CF_UNICODETEXT, block.data(), block.size() * sizeof(wchar_t));
  Win32SelectionClipboard clipboard;
  std::optional<std::string> text;
  const double peak = heap::PeakRatio(kLength, [&] { text = clipboard.ReadText(); });
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->size(), kLength);
  EXPECT_EQ(text->find_first_not_of('a'), std::string::npos);
  EXPECT_LE(peak, 1.5) << "the selection was held " << peak << " times over";
}

// A block whose copy throws (a large format, in a 32-bit process) was left locked for good.
TEST_F(WinClipboardMemory, ABlockWhoseCopyRunsOutOfMemoryIsUnlocked) {
  const UINT format = RegisterClipboardFormatA(kFormat);
  // Text, which the private format takes as well: half a million characters and the NUL.
  const std::wstring text = std::wstring(std::size_t{1} << 19, L'a') + L'\0';
  const std::size_t size = text.size() * sizeof(wchar_t);
  const struct Case {
    const char* name;
    UINT format;
    bool (*read)(Win32SelectionClipboard&);
  } kCases[] = {
      {"saved", format, [](Win32SelectionClipboard& c) { return c.Save().items.empty(); }},
      {"read as text", CF_UNICODETEXT,
       [](Win32SelectionClipboard& c) { return c.ReadText().has_value(); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Put(c.format, text.data(), size);
    ASSERT_EQ(LockCount(c.format), 0);
    Win32SelectionClipboard clipboard;
    heap::SetLimit(heap::Held() + size / 8);
    EXPECT_THROW(c.read(clipboard), std::bad_alloc);
    heap::SetLimit(0);
    EXPECT_EQ(LockCount(c.format), 0);
  }
}

}  // namespace
}  // namespace querlo
