// What taking the selected text of another program needs of the window system: the window in
// front, the keyboard, and the clipboard, whose contents are saved and put back around a copy.
// The steps and their order are the core's (tray/selection.h); the Windows implementation is
// clipboard_win.h, the tests use a recording fake.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace querlo {

// The window that has the keyboard: its window class, the file name of the program that runs
// it ("putty.exe"; empty when it cannot be asked), and whether it is one of this program's.
struct FrontWindow {
  std::string window_class;
  std::string image_name;
  bool own = false;
};

// One format of what the clipboard held, as bytes of global memory.
struct ClipboardItem {
  unsigned format = 0;
  std::string bytes;
  bool operator==(const ClipboardItem& other) const {
    return format == other.format && bytes == other.bytes;
  }
};
using ClipboardItems = std::vector<ClipboardItem>;

// What Save may spend: the clipboard is open meanwhile, and every other program waits for it.
constexpr std::size_t kSaveBytes = std::size_t{64} << 20;
constexpr int kSaveMilliseconds = 1000;

struct ClipboardSave {
  enum class Status {
    kSaved,
    kNotOpened,  // another program held it, also after retrying
    kTooLarge,   // past kSaveBytes or kSaveMilliseconds: nothing kept
  };
  Status status = Status::kNotOpened;
  ClipboardItems items;
};

class SelectionClipboard {
 public:
  virtual ~SelectionClipboard() = default;
  virtual FrontWindow Front() = 0;
  // Waits until none of these virtual keys is held down, at most `milliseconds`; false when one
  // still was.
  virtual bool WaitForKeysUp(const std::vector<unsigned>& keys, int milliseconds) = 0;
  // The clipboard's sequence number: it changes whenever the clipboard's contents change.
  virtual unsigned long SequenceNumber() = 0;
  // Ctrl+C, pressed and released, into the window in front.
  virtual void SendCopy() = 0;
  // Waits until the sequence number is no longer `before`, at most `milliseconds`; false when
  // it did not change.
  virtual bool WaitForChange(unsigned long before, int milliseconds) = 0;
  // Every format the clipboard holds that can be put back: global memory and metafiles, each as
  // bytes. Formats that their owner renders only when asked are rendered here, within the
  // budget above; the clipboard is only read.
  virtual ClipboardSave Save() = 0;
  // The clipboard's text in the program's code page; nothing when it holds none or could not
  // be opened.
  virtual std::optional<std::string> ReadText() = 0;
  // Replaces the clipboard's contents with `items` (none: an empty clipboard), owned by
  // `owner` and marked so that clipboard history and sync leave them alone. False when the
  // clipboard could not be opened.
  virtual bool Restore(WindowHandle owner, const ClipboardItems& items) = 0;
};

}  // namespace querlo
