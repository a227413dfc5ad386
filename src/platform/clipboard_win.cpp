#include "platform/clipboard_win.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/wide_text_win.h"

namespace querlo {

namespace {

// How long a clipboard that another program holds open is asked for again. A program that
// copies holds it for a moment; one that holds it longer keeps it.
constexpr DWORD kOpenMilliseconds = 500;
constexpr DWORD kPollMilliseconds = 10;
// Clipboard history and cloud sync skip contents that carry this format.
constexpr const char* kExcludeFormat = "ExcludeClipboardContentFromMonitorProcessing";

// Every pause of the selection search: it answers what other threads send this one meanwhile,
// and only that. After a put-back this thread's window owns the clipboard, and a program that
// copies waits in EmptyClipboard until that window has answered WM_DESTROYCLIPBOARD: a plain
// Sleep made the copy wait for the end of the search's own wait for it. Posted messages (a
// hotkey, a timer, a click) stay queued for the message loop, so nothing else starts here.
void PauseAnsweringSentMessages(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (DWORD waited = 0; waited < milliseconds; waited = GetTickCount() - start) {
    if (MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds - waited, QS_SENDMESSAGE, 0) !=
        WAIT_OBJECT_0)
      return;
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

// The clipboard, open for the life of the object when `open()`.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) {
    const DWORD start = GetTickCount();
    while (!(open_ = OpenClipboard(owner) != 0) && GetTickCount() - start < kOpenMilliseconds)
      PauseAnsweringSentMessages(kPollMilliseconds);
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

// Formats that cannot be put back: bitmaps and palettes (Windows makes the bitmap again from
// the DIB, which is saved), the owner's own display formats, and the private and GDI ranges,
// which hold whatever their owner likes. Everything else is global memory, but for the two
// metafiles.
bool CanPutBack(UINT format) {
  switch (format) {
    case CF_BITMAP:
    case CF_PALETTE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE:
      return false;
    default:
      return !(format >= CF_PRIVATEFIRST && format <= CF_GDIOBJLAST);
  }
}

// A block of global memory, locked for the life of the object: unlocked again also when its
// copy throws.
class LockedGlobal {
 public:
  explicit LockedGlobal(HANDLE handle)
      : handle_(handle), data_(handle != nullptr ? GlobalLock(handle) : nullptr) {}
  ~LockedGlobal() {
    if (data_ != nullptr) GlobalUnlock(handle_);
  }
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  const char* data() const { return static_cast<const char*>(data_); }
  std::size_t size() const { return data_ != nullptr ? GlobalSize(handle_) : 0; }

 private:
  HANDLE handle_;
  void* data_;
};

// What a format's contents may still take of the save's budget.
struct Room {
  std::size_t bytes;
  bool exceeded = false;
  bool Fits(std::size_t size) {
    exceeded = exceeded || size > bytes;
    return !exceeded;
  }
};

std::optional<std::string> GlobalBytes(HANDLE handle, Room& room) {
  const LockedGlobal block(handle);
  if (block.data() == nullptr || !room.Fits(block.size())) return std::nullopt;
  return std::string(block.data(), block.size());
}

std::optional<std::string> EnhMetafileBytes(HANDLE handle, Room& room) {
  const auto metafile = static_cast<HENHMETAFILE>(handle);
  const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
  if (size == 0 || !room.Fits(size)) return std::nullopt;
  std::string bytes(size, '\0');
  if (GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(&bytes[0])) != size)
    return std::nullopt;
  return bytes;
}

// The structure (its metafile's handle is of no use once that is gone), then the metafile.
std::optional<std::string> MetafilePictureBytes(HANDLE handle, Room& room) {
  METAFILEPICT picture = {};
  {
    const LockedGlobal block(handle);
    if (block.data() == nullptr || block.size() < sizeof picture) return std::nullopt;
    std::memcpy(&picture, block.data(), sizeof picture);
  }
  const UINT size = GetMetaFileBitsEx(picture.hMF, 0, nullptr);
  if (size == 0 || !room.Fits(sizeof picture + size)) return std::nullopt;
  std::string bytes(sizeof picture + size, '\0');
  std::memcpy(&bytes[0], &picture, sizeof picture);
  if (GetMetaFileBitsEx(picture.hMF, size, &bytes[sizeof picture]) != size) return std::nullopt;
  return bytes;
}

std::optional<std::string> FormatBytes(UINT format, HANDLE handle, Room& room) {
  if (handle == nullptr) return std::nullopt;
  if (format == CF_ENHMETAFILE) return EnhMetafileBytes(handle, room);
  if (format == CF_METAFILEPICT) return MetafilePictureBytes(handle, room);
  return GlobalBytes(handle, room);
}

// Handed to the clipboard, which owns it from then on; freed here when it is not taken.
HGLOBAL GlobalOf(const void* data, std::size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size);
  if (memory == nullptr) return nullptr;
  if (void* target = GlobalLock(memory)) {
    if (size != 0) std::memcpy(target, data, size);
    GlobalUnlock(memory);
    return memory;
  }
  GlobalFree(memory);
  return nullptr;
}

void PutBytes(UINT format, const std::string& bytes) {
  HGLOBAL memory = GlobalOf(bytes.data(), bytes.size());
  if (memory != nullptr && SetClipboardData(format, memory) == nullptr) GlobalFree(memory);
}

void PutEnhMetafile(const std::string& bytes) {
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()),
                                             reinterpret_cast<const BYTE*>(bytes.data()));
  if (metafile != nullptr && SetClipboardData(CF_ENHMETAFILE, metafile) == nullptr)
    DeleteEnhMetaFile(metafile);
}

void PutMetafilePicture(const std::string& bytes) {
  METAFILEPICT picture = {};
  if (bytes.size() <= sizeof picture) return;
  std::memcpy(&picture, bytes.data(), sizeof picture);
  picture.hMF = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - sizeof picture),
                                  reinterpret_cast<const BYTE*>(bytes.data() + sizeof picture));
  if (picture.hMF == nullptr) return;
  HGLOBAL memory = GlobalOf(&picture, sizeof picture);
  if (memory != nullptr && SetClipboardData(CF_METAFILEPICT, memory) != nullptr) return;
  if (memory != nullptr) GlobalFree(memory);
  DeleteMetaFile(picture.hMF);
}

// The file name of the program that runs a process: "putty.exe". QueryFullProcessImageNameW
// needs only PROCESS_QUERY_LIMITED_INFORMATION, which a normal user is given for programs of
// other users and of higher integrity too; it came with Windows Vista, so it is looked up.
std::string ImageName(DWORD process) {
  using QueryName = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);
  constexpr DWORD kQueryLimitedInformation = 0x1000;  // PROCESS_QUERY_LIMITED_INFORMATION
  static const FARPROC address =
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameW");
  if (address == nullptr) return std::string();
  // GetProcAddress hands out every export under one generic type.
  const auto query = reinterpret_cast<QueryName>(reinterpret_cast<void*>(address));
  HANDLE handle = OpenProcess(kQueryLimitedInformation, FALSE, process);
  if (handle == nullptr) return std::string();
  std::wstring path(32768, L'\0');  // the longest path there is
  DWORD size = static_cast<DWORD>(path.size());
  const BOOL named = query(handle, 0, &path[0], &size);
  CloseHandle(handle);
  if (!named) return std::string();
  path.resize(size);
  const std::size_t slash = path.find_last_of(L"\\/");
  return AnsiFromWide(slash == std::wstring::npos ? path : path.substr(slash + 1));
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
  if (!front.own) front.image_name = ImageName(process);
  return front;
}

bool Win32SelectionClipboard::WaitForKeysUp(const std::vector<unsigned>& keys, int milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    bool down = false;
    for (const unsigned key : keys) down = down || GetAsyncKeyState(static_cast<int>(key)) < 0;
    if (!down) return true;
    if (GetTickCount() - start >= static_cast<DWORD>(milliseconds)) return false;
    PauseAnsweringSentMessages(kPollMilliseconds);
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
    PauseAnsweringSentMessages(kPollMilliseconds);
  }
}

// Past the budget nothing is kept: half the contents put back would be a loss all the same.
// Time is looked at after each format, since a format's owner renders it when it is asked.
ClipboardSave Win32SelectionClipboard::Save() {
  const OpenClipboardScope clipboard(nullptr);
  if (!clipboard.open()) return {ClipboardSave::Status::kNotOpened, {}};
  const DWORD start = GetTickCount();
  ClipboardSave save{ClipboardSave::Status::kSaved, {}};
  Room room{save_bytes_};
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    if (!CanPutBack(format)) continue;
    std::optional<std::string> bytes = FormatBytes(format, GetClipboardData(format), room);
    if (room.exceeded || GetTickCount() - start > static_cast<DWORD>(save_milliseconds_))
      return {ClipboardSave::Status::kTooLarge, {}};
    if (!bytes) continue;
    room.bytes -= bytes->size();
    save.items.push_back({format, std::move(*bytes)});
  }
  return save;
}

// Straight from the clipboard's block into the program's code page, up to the NUL, in a block
// that may be larger: a large selection is held once more, not three times.
std::optional<std::string> Win32SelectionClipboard::ReadText() {
  const OpenClipboardScope clipboard(nullptr);
  if (!clipboard.open()) return std::nullopt;
  HANDLE handle = GetClipboardData(CF_UNICODETEXT);
  if (handle == nullptr) return std::nullopt;
  const LockedGlobal block(handle);
  if (block.data() == nullptr) return std::nullopt;
  const auto* text = reinterpret_cast<const wchar_t*>(block.data());
  const wchar_t* end = std::find(text, text + block.size() / sizeof(wchar_t), L'\0');
  return AnsiFromWide(std::wstring_view(text, static_cast<std::size_t>(end - text)));
}

bool Win32SelectionClipboard::Restore(WindowHandle owner, const ClipboardItems& items) {
  // Owned by a window: EmptyClipboard with none makes every SetClipboardData fail.
  const OpenClipboardScope clipboard(reinterpret_cast<HWND>(owner));
  if (!clipboard.open() || !EmptyClipboard()) return false;
  for (const ClipboardItem& item : items) {
    if (item.format == CF_ENHMETAFILE) {
      PutEnhMetafile(item.bytes);
    } else if (item.format == CF_METAFILEPICT) {
      PutMetafilePicture(item.bytes);
    } else {
      PutBytes(item.format, item.bytes);
    }
  }
  const UINT exclude = RegisterClipboardFormatA(kExcludeFormat);
  if (exclude != 0) PutBytes(exclude, std::string(sizeof(DWORD), '\0'));
  return true;
}

}  // namespace querlo
