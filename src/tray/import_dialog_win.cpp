#include "tray/import_dialog_win.h"

#include <commctrl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/dialog_dpi_win.h"
#include "platform/dialog_procedure_win.h"
#include "platform/dialog_worker_win.h"
#include "platform/program_modal_win.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"
#include "res/engine_ids.h"

namespace querlo {

namespace {

constexpr UINT kImportedMessage = WM_APP + 1;
constexpr UINT kProgressMessage = WM_APP + 2;
constexpr int kProgressSteps = 1000;

// One opening of the window.
class ImportDialog {
 public:
  ImportDialog(ImportController& controller, WindowHandle icon, HWND& open)
      : controller_(controller), icon_(icon), open_(open) {}
  ~ImportDialog() { Stop(); }
  ImportDialog(const ImportDialog&) = delete;
  ImportDialog& operator=(const ImportDialog&) = delete;

  void Init(HWND window);
  INT_PTR Route(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  // Shared with the worker: the progress under the lock, the outcome written by it alone
  // until the dialog has joined it.
  struct ImportRun {
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::size_t done = 0, total = 0;
    bool progress_posted = false;  // one progress message on its way at a time
    std::optional<import::ImportOutcome> outcome;
  };

  void OnCommand(int id, int code);
  void OnImport();
  void OnProgress();
  void OnImported();
  void Stop();
  void Refresh();
  void FocusCancel();

  ImportController& controller_;
  WindowHandle icon_;
  HWND& open_;
  HWND hwnd_ = nullptr;
  std::unique_ptr<ImportRun> run_;
  DialogWorker worker_;
  DialogDpi dpi_;
  ProgramModal modal_;
};

INT_PTR ImportDialog::Route(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case kProgressMessage:
      OnProgress();
      return TRUE;
    case kImportedMessage:
      OnImported();
      return TRUE;
    case kDpiChangedMessage:
      dpi_.Change(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return TRUE;
    default:
      return FALSE;
  }
}

void ImportDialog::Init(HWND window) {
  hwnd_ = window;
  open_ = window;
  dpi_.Capture(hwnd_);
  modal_.DisableOthers(hwnd_);
  SetDialogIcon(hwnd_, reinterpret_cast<HICON>(icon_));
  HWND list = GetDlgItem(hwnd_, IDC_IM_SOURCES);
  for (const import::ImportSource& source : controller_.Sources())
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(source.label.c_str()));
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  SendDlgItemMessageA(hwnd_, IDC_IM_PROGRESS, PBM_SETRANGE32, 0, kProgressSteps);
  Refresh();
  SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
}

void ImportDialog::OnCommand(int id, int code) {
  if (id == IDC_IM_SOURCES && code == LBN_SELCHANGE) Refresh();
  if (id == IDC_IM_SOURCES && code == LBN_DBLCLK) OnImport();
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDOK:  // Enter
    case IDC_IM_IMPORT:
      OnImport();
      break;
    case IDCANCEL:
      // Cancel while an import runs stops it, with nothing written; the window then shows so.
      if (run_) {
        run_->cancel = true;
        break;
      }
      modal_.EnableOthers();
      EndDialog(hwnd_, IDCANCEL);
      break;
    default:
      break;
  }
}

void ImportDialog::OnImport() {
  if (run_) return;
  const LRESULT index = SendDlgItemMessageA(hwnd_, IDC_IM_SOURCES, LB_GETCURSEL, 0, 0);
  if (index < 0) return;
  import::ImportSource source;
  if (!controller_.Choose(static_cast<std::size_t>(index), reinterpret_cast<WindowHandle>(hwnd_),
                          source))
    return;
  run_ = std::make_unique<ImportRun>();
  ImportRun* run = run_.get();
  ImportController* controller = &controller_;
  HWND dialog = hwnd_;
  import::ImportProgress progress;
  progress.cancel = &run->cancel;
  progress.report = [run, dialog](std::size_t done, std::size_t total) {
    const std::lock_guard<std::mutex> lock(run->mutex);
    run->done = done;
    run->total = total;
    if (run->progress_posted) return;
    run->progress_posted = PostMessageA(dialog, kProgressMessage, 0, 0) != FALSE;
  };
  const bool started = worker_.Start(
      hwnd_, kImportedMessage, 0,
      [run, controller, source, progress] { run->outcome = controller->Run(source, progress); });
  if (!started) {
    run_.reset();
    SetDlgItemTextA(hwnd_, IDC_IM_LINE, "The import could not be started.");
    return;
  }
  SendDlgItemMessageA(hwnd_, IDC_IM_PROGRESS, PBM_SETPOS, 0, 0);
  SetDlgItemTextA(hwnd_, IDC_IM_LINE, ImportController::ProgressLine(0, 0).c_str());
  Refresh();
  // The list and Import are off while it runs: the focus goes where Esc and Enter still work.
  FocusCancel();
}

void ImportDialog::OnProgress() {
  if (!run_) return;
  std::size_t done = 0, total = 0;
  {
    const std::lock_guard<std::mutex> lock(run_->mutex);
    done = run_->done;
    total = run_->total;
    run_->progress_posted = false;
  }
  const int position = total == 0 ? 0 : static_cast<int>(done * kProgressSteps / total);
  SendDlgItemMessageA(hwnd_, IDC_IM_PROGRESS, PBM_SETPOS, position, 0);
  SetDlgItemTextA(hwnd_, IDC_IM_LINE, ImportController::ProgressLine(done, total).c_str());
}

void ImportDialog::OnImported() {
  if (!run_) return;
  worker_.Finish();
  const std::unique_ptr<ImportRun> run = std::move(run_);
  import::ImportOutcome outcome;
  if (run->outcome) {
    outcome = std::move(*run->outcome);
  } else {
    outcome.refusal = "The import failed.";
  }
  controller_.Ended(outcome);
  const bool done = outcome.result == import::ImportOutcome::Result::kDone;
  SendDlgItemMessageA(hwnd_, IDC_IM_PROGRESS, PBM_SETPOS, done ? kProgressSteps : 0, 0);
  SetDlgItemTextA(hwnd_, IDC_IM_LINE, import::SummaryText(outcome).c_str());
  Refresh();
  FocusCancel();
}

void ImportDialog::FocusCancel() {
  SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hwnd_, IDCANCEL)), TRUE);
}

void ImportDialog::Stop() {
  if (!run_) return;
  run_->cancel = true;
  worker_.Finish();
  run_.reset();
}

// While an import runs only Cancel is on; once one has ended, Cancel closes the window.
void ImportDialog::Refresh() {
  const bool running = run_ != nullptr;
  const bool chosen = SendDlgItemMessageA(hwnd_, IDC_IM_SOURCES, LB_GETCURSEL, 0, 0) >= 0;
  EnableWindow(GetDlgItem(hwnd_, IDC_IM_IMPORT), !running && chosen);
  EnableWindow(GetDlgItem(hwnd_, IDC_IM_SOURCES), !running);
  const char* cancel = running || !controller_.Imported() ? "Cancel" : "Close";
  SetDlgItemTextA(hwnd_, IDCANCEL, cancel);
}

}  // namespace

Win32ImportBox::Win32ImportBox(HINSTANCE instance, const TrayWindow& tray)
    : instance_(instance), tray_(tray) {}

void Win32ImportBox::ShowModal(ImportController& controller) {
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);
  ImportDialog dialog(controller, tray_.IconHandle(), open_);
  DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_IMPORT_ENGINES),
                  reinterpret_cast<HWND>(tray_.Handle()), DialogProcedure<ImportDialog>,
                  reinterpret_cast<LPARAM>(&dialog));
  open_ = nullptr;
}

void Win32ImportBox::BringToFront() {
  if (open_ != nullptr) SetForegroundWindow(open_);
}

}  // namespace querlo
