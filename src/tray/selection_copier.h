// Taking the selected text of the window in front, for the selection hotkey: the steps around
// the clipboard, driven through the platform's SelectionClipboard. What the user had on the
// clipboard goes back, whole, on every way out, and also when the copy lands too late to use.
// The text's rules are selection.h's; which windows get no keys, terminals.h's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/types.h"

namespace querlo {

constexpr int kKeysUpMilliseconds = 1000;
constexpr int kCopyMilliseconds = 500;
// A copy that lands after kCopyMilliseconds is watched for this much longer, and undone.
constexpr int kLateCopyMilliseconds = 2000;
constexpr int kLateCopyPollMilliseconds = 50;

enum class SelectionProblem {
  kNone,
  kNothingSelected,  // also a refused copy, or a clipboard another program held
  kKeysHeld,         // the hotkey's keys were still down: nothing was sent
  kTooLarge,         // the clipboard held more than can be saved: nothing was sent
};

// What the label says for a problem; empty for kNone.
std::string SelectionNote(SelectionProblem problem);

struct CopiedSelection {
  std::optional<std::string> terms;  // nothing: `problem` says why
  SelectionProblem problem = SelectionProblem::kNone;
};

class SelectionCopier {
 public:
  explicit SelectionCopier(SelectionClipboard& clipboard) : clipboard_(clipboard) {}
  SelectionCopier(const SelectionCopier&) = delete;
  SelectionCopier& operator=(const SelectionCopier&) = delete;

  // The selected text of the window in front as search terms. Waits for the hotkey's `keys`
  // to be up (else the window would see Ctrl+Alt+Shift+C, and the Ctrl sent up would release
  // one the user holds), saves the clipboard, sends Ctrl+C, waits for the clipboard to change,
  // reads it and puts back what it held, owned by `owner`. A clipboard that did not change
  // means nothing was selected (a window of an elevated program refuses sent keys, too); its
  // old text is never used, and the copy is watched for (Watching) in case it lands late. A
  // terminal (IsTerminal with `no_copy`, the user's list) gets no keys; its clipboard text is
  // taken as it is. Querlo's own windows are not copied from: the program would wait on itself.
  CopiedSelection Copy(const std::vector<unsigned>& keys, WindowHandle owner,
                       const std::string& no_copy);

  // A copy sent by Copy has not landed yet: OnTimer is to run every kLateCopyPollMilliseconds
  // while this holds.
  bool Watching() const { return watch_.has_value(); }
  // Puts the saved contents back if the copy has landed since; the watch ends then, or once
  // kLateCopyMilliseconds have passed.
  void OnTimer();

 private:
  struct Watch {
    WindowHandle owner = 0;
    unsigned long before = 0;
    ClipboardItems saved;
    int polls_left = 0;
  };
  CopiedSelection CopyByKeys(WindowHandle owner);
  CopiedSelection TermsOf(const std::optional<std::string>& text);
  bool UndoLateCopy();  // false while it has not landed
  void EndWatch();

  SelectionClipboard& clipboard_;
  std::optional<Watch> watch_;
};

}  // namespace querlo
