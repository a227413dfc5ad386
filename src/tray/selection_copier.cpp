#include "tray/selection_copier.h"

#include <utility>

#include "tray/selection.h"
#include "tray/terminals.h"

namespace querlo {

namespace {

// Puts the saved contents back when the scope ends, by whatever way: a read of a large
// selection may throw bad_alloc in a 32-bit process, and the user's clipboard must not stay
// lost for it.
class RestoreOnExit {
 public:
  RestoreOnExit(SelectionClipboard& clipboard, WindowHandle owner, const ClipboardItems& items)
      : clipboard_(clipboard), owner_(owner), items_(items) {}
  ~RestoreOnExit() {
    if (!armed_) return;
    try {
      clipboard_.Restore(owner_, items_);
    } catch (...) {
      // Unwinding already, or nothing more to be done: the clipboard stays as the copy left it.
    }
  }
  RestoreOnExit(const RestoreOnExit&) = delete;
  RestoreOnExit& operator=(const RestoreOnExit&) = delete;
  void Dismiss() { armed_ = false; }

 private:
  SelectionClipboard& clipboard_;
  WindowHandle owner_;
  const ClipboardItems& items_;
  bool armed_ = true;
};

}  // namespace

std::string SelectionNote(SelectionProblem problem) {
  switch (problem) {
    case SelectionProblem::kNone:
      break;
    case SelectionProblem::kNothingSelected:
      return "No text was selected";
    case SelectionProblem::kKeysHeld:
      return "Let go of the keys, then press the hotkey again";
    case SelectionProblem::kTooLarge:
      return "The clipboard holds too much to put back: copy the words first";
  }
  return std::string();
}

CopiedSelection SelectionCopier::Copy(const std::vector<unsigned>& keys, WindowHandle owner,
                                      const std::string& no_copy) {
  // A late copy of the last press is undone first: it would pass for this one's.
  EndWatch();
  if (!clipboard_.WaitForKeysUp(keys, kKeysUpMilliseconds))
    return {std::nullopt, SelectionProblem::kKeysHeld};
  const FrontWindow front = clipboard_.Front();
  if (front.own) return {std::nullopt, SelectionProblem::kNothingSelected};
  if (IsTerminal(front, no_copy)) return TermsOf(clipboard_.ReadText());
  return CopyByKeys(owner);
}

CopiedSelection SelectionCopier::CopyByKeys(WindowHandle owner) {
  // Without a copy of what the clipboard holds, Ctrl+C would lose it for good.
  ClipboardSave save = clipboard_.Save();
  if (save.status == ClipboardSave::Status::kTooLarge)
    return {std::nullopt, SelectionProblem::kTooLarge};
  if (save.status != ClipboardSave::Status::kSaved)
    return {std::nullopt, SelectionProblem::kNothingSelected};
  RestoreOnExit restore(clipboard_, owner, save.items);
  const unsigned long before = clipboard_.SequenceNumber();
  clipboard_.SendCopy();
  if (!clipboard_.WaitForChange(before, kCopyMilliseconds)) {
    restore.Dismiss();
    watch_ = Watch{owner, before, std::move(save.items),
                   kLateCopyMilliseconds / kLateCopyPollMilliseconds};
    return {std::nullopt, SelectionProblem::kNothingSelected};
  }
  return TermsOf(clipboard_.ReadText());
}

CopiedSelection SelectionCopier::TermsOf(const std::optional<std::string>& text) {
  if (text) {
    std::string terms = SelectionTerms(*text);
    if (!terms.empty()) return {std::move(terms), SelectionProblem::kNone};
  }
  return {std::nullopt, SelectionProblem::kNothingSelected};
}

void SelectionCopier::OnTimer() {
  if (!watch_) return;
  if (UndoLateCopy() || --watch_->polls_left <= 0) watch_.reset();
}

// Its text is never used: the bar has said already that nothing was selected.
bool SelectionCopier::UndoLateCopy() {
  if (clipboard_.SequenceNumber() == watch_->before) return false;
  const Watch watch = std::move(*watch_);
  watch_.reset();
  clipboard_.Restore(watch.owner, watch.saved);
  return true;
}

void SelectionCopier::EndWatch() {
  if (!watch_) return;
  UndoLateCopy();
  watch_.reset();
}

}  // namespace querlo
