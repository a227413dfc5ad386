#include "platform/clipboard_win.h"

#include <windows.h>

#include <cstring>

#include "platform/wide_text_win.h"

namespace querlo {

namespace {

// How long a clipboard that another program holds open is asked for again. A program that
// copies holds it for a moment; one that holds it longer keeps it.
constexpr DWORD kOpenMilliseconds = 500;
constexpr DWORD kPollMilliseconds = 10;
// Clipboard history and cloud sync skip contents that carry this format.
constexpr const char* kExcludeFormat = "ExcludeClipboardContentFromMonitorProcessing";

// The clipboard, open for the life of the object when `open()`.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) {
    const DWORD start = GetTickCount();
    while (!(open_ = OpenClipboard(owner) != 0) && GetTickCount() - start < kOpenMilliseconds)
      Sleep(kPollMilliseconds);
  }
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool open() const { return open_; }

 private:
  bool open_ = false;
};

// Formats whose handle is no global memory: bitmaps, palettes, metafiles, the owner's own
// display formats, and the private and GDI ranges, which hold whatever their owner likes.
// Windows synthesizes the bitmap from the DIB, which is saved.
bool IsGlobalMemoryFormat(UINT format) {
  switch (format) {
    case CF_BITMAP:
    case CF_METAFILEPICT:
    case CF_PALETTE:
    case CF_ENHMETAFILE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE:
      return false;
    default:
      return !(format >= CF_PRIVATEFIRST && format <= CF_GDIOBJLAST);
  }
}

std::optional<std::string> GlobalBytes(HANDLE handle) {
  if (handle == nullptr) return std::nullopt;
  const SIZE_T size = GlobalSize(handle);
  const void* data = GlobalLock(handle);
  if (data == nullptr) return std::nullopt;
  std::string bytes(static_cast<const char*>(data), size);
  GlobalUnlock(handle);
  return bytes;
}

// Handed to the clipboard, which owns it from then on; freed here when it is not taken.
void PutBytes(UINT format, const std::string& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
  if (memory == nullptr) return;
  if (void* data = GlobalLock(memory)) {
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory) != nullptr) return;
  }
  GlobalFree(memory);
}

}  // namespace

FrontWindow Win32SelectionClipboard::Front() {
  FrontWindow front;
  HWND window = GetForegroundWindow();
  if (window == nullptr) return front;
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  front.window_class = name;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  front.own = process == GetCurrentProcessId();
  return front;
}

bool Win32SelectionClipboard::WaitForKeysUp(const std::vector<unsigned>& keys, int milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    bool down = false;
    for (const unsigned key : keys) down = down || GetAsyncKeyState(static_cast<int>(key)) < 0;
    if (!down) return true;
    if (GetTickCount() - start >= static_cast<DWORD>(milliseconds)) return false;
    Sleep(kPollMilliseconds);
  }
}

unsigned long Win32SelectionClipboard::SequenceNumber() {
  return GetClipboardSequenceNumber();
}

void Win32SelectionClipboard::SendCopy() {
  INPUT inputs[4] = {};
  const WORD keys[4] = {VK_CONTROL, 'C', 'C', VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = keys[i];
    inputs[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  // A window of an elevated program refuses them without a word (UIPI): the clipboard then
  // does not change, which is the answer.
  SendInput(4, inputs, sizeof(INPUT));
}

bool Win32SelectionClipboard::WaitForChange(unsigned long before, int milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (GetClipboardSequenceNumber() != before) return true;
    if (GetTickCount() - start >= static_cast<DWORD>(milliseconds)) return false;
    Sleep(kPollMilliseconds);
  }
}

std::optional<ClipboardItems> Win32SelectionClipboard::Save() {
  const OpenClipboardScope clipboard(nullptr);
  if (!clipboard.open()) return std::nullopt;
  ClipboardItems items;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    if (!IsGlobalMemoryFormat(format)) continue;
    if (std::optional<std::string> bytes = GlobalBytes(GetClipboardData(format)))
      items.push_back({format, std::move(*bytes)});
  }
  return items;
}

std::optional<std::string> Win32SelectionClipboard::ReadText() {
  const OpenClipboardScope clipboard(nullptr);
  if (!clipboard.open()) return std::nullopt;
  const std::optional<std::string> bytes = GlobalBytes(GetClipboardData(CF_UNICODETEXT));
  if (!bytes) return std::nullopt;
  std::wstring wide(bytes->size() / sizeof(wchar_t), L'\0');
  if (!wide.empty()) std::memcpy(&wide[0], bytes->data(), wide.size() * sizeof(wchar_t));
  wide.resize(std::wcslen(wide.c_str()));  // up to the NUL, in a block that may be larger
  return AnsiFromWide(wide);
}

bool Win32SelectionClipboard::Restore(WindowHandle owner, const ClipboardItems& items) {
  // Owned by a window: EmptyClipboard with none makes every SetClipboardData fail.
  const OpenClipboardScope clipboard(reinterpret_cast<HWND>(owner));
  if (!clipboard.open() || !EmptyClipboard()) return false;
  for (const ClipboardItem& item : items) PutBytes(item.format, item.bytes);
  const UINT exclude = RegisterClipboardFormatA(kExcludeFormat);
  if (exclude != 0) PutBytes(exclude, std::string(sizeof(DWORD), '\0'));
  return true;
}

}  // namespace querlo
