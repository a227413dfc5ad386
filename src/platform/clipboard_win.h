// The selection clipboard on Windows: the window in front and its program, the keyboard's
// state and SendInput, and the clipboard's formats saved and put back.
#pragma once

#include <cstddef>

#include "platform/clipboard.h"

namespace querlo {

class Win32SelectionClipboard : public SelectionClipboard {
 public:
  // What Save may spend; tests give it less.
  explicit Win32SelectionClipboard(std::size_t save_bytes = kSaveBytes,
                                   int save_milliseconds = kSaveMilliseconds)
      : save_bytes_(save_bytes), save_milliseconds_(save_milliseconds) {}

  FrontWindow Front() override;
  bool WaitForKeysUp(const std::vector<unsigned>& keys, int milliseconds) override;
  unsigned long SequenceNumber() override;
  void SendCopy() override;
  bool WaitForChange(unsigned long before, int milliseconds) override;
  ClipboardSave Save() override;
  std::optional<std::string> ReadText() override;
  bool Restore(WindowHandle owner, const ClipboardItems& items) override;

 private:
  std::size_t save_bytes_;
  int save_milliseconds_;
};

}  // namespace querlo
