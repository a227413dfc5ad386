// The selection clipboard on Windows: the window in front, the keyboard's state and SendInput,
// and the clipboard's formats saved and put back.
#pragma once

#include "platform/clipboard.h"

namespace querlo {

class Win32SelectionClipboard : public SelectionClipboard {
 public:
  FrontWindow Front() override;
  bool WaitForKeysUp(const std::vector<unsigned>& keys, int milliseconds) override;
  unsigned long SequenceNumber() override;
  void SendCopy() override;
  bool WaitForChange(unsigned long before, int milliseconds) override;
  std::optional<ClipboardItems> Save() override;
  std::optional<std::string> ReadText() override;
  bool Restore(WindowHandle owner, const ClipboardItems& items) override;
};

}  // namespace querlo
