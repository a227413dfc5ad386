/*
 * Shows the Settings dialog and carries values between its controls and the SettingsController.
 * ShowModal builds one SettingsDialog on the stack per opening; Init fills the controls, Route
 * sorts the messages, and OnOk reads the controls into a form for the controller to accept or
 * refuse. The program's other windows are disabled from Init until the dialog ends. The open
 * window's handle is shared with Win32SettingsBox, so that BringToFront can reach it.
 */
#include "tray/settings_dialog_win.h"

#include <commctrl.h>

#include <array>
#include <string>

#include "platform/dialog_dpi_win.h"
#include "platform/dialog_procedure_win.h"
#include "platform/program_modal_win.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"
#include "res/settings_ids.h"

namespace querlo {

namespace {

// These three arrays are indexed by the field number of SettingsForm::hotkeys, which a refusal
// also carries, so their order must match it.
constexpr std::array<int, 2> kRecorders = {IDC_HOTKEY, IDC_SELECTION_HOTKEY};
constexpr std::array<int, 2> kNoneBoxes = {IDC_HOTKEY_NONE, IDC_SELECTION_NONE};
constexpr std::array<int, 2> kLines = {IDC_HOTKEY_LINE, IDC_SELECTION_LINE};

// One opening of the window: the dialog, the windows it disabled, and the values that its
// controls do not hold themselves.
class SettingsDialog {
 public:
  SettingsDialog(SettingsController& controller, WindowHandle icon, HWND& open,
                 browsers::Win32BrowserEditorBox* browsers)
      : controller_(controller), icon_(icon), open_(open), browsers_(browsers) {}
  ~SettingsDialog() { EnableOthers(); }
  SettingsDialog(const SettingsDialog&) = delete;
  SettingsDialog& operator=(const SettingsDialog&) = delete;

  void Init(HWND window);
  INT_PTR Route(UINT message, WPARAM wparam, LPARAM lparam);
  // Runs before EndDialog, again after the dialog has returned, and once more from the destructor,
  // so a repeated call must do no harm.
  void EnableOthers() { modal_.EnableOthers(); }

 private:
  void OnCommand(int id, int code);
  void OnOk();
  void OnNoneClicked(std::size_t field);
  void OnRecorded(std::size_t field);
  void OnChoose();
  void Fill(const SettingsForm& form, const SettingsNotes& notes);
  SettingsForm Read() const;
  void SetCheck(int id, bool on);
  bool Checked(int id) const;

  SettingsController& controller_;
  WindowHandle icon_;
  HWND& open_;  // the box's record of the open window
  browsers::Win32BrowserEditorBox* browsers_;
  HWND hwnd_ = nullptr;
  // The stored hotkeys that the recorders cannot show: set by Fill, handed back by Read, dropped
  // once keys are recorded.
  std::array<std::string, 2> kept_;
  std::string link_file_;
  DialogDpi dpi_;
  ProgramModal modal_;
};

// TRUE tells the dialog manager that the message was handled; FALSE leaves it to the default
// handling.
INT_PTR SettingsDialog::Route(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case WM_SETCURSOR:
      if (!ShowWaitCursorIfOn()) return FALSE;
      // A dialog procedure's TRUE says only that it handled the message; the answer to
      // WM_SETCURSOR itself goes through DWLP_MSGRESULT, and TRUE there keeps the wait cursor from
      // being replaced.
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case kDpiChangedMessage:
      dpi_.Change(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return TRUE;
    default:
      return FALSE;
  }
}

void SettingsDialog::Init(HWND window) {
  hwnd_ = window;
  // Recorded here because DialogBoxParamW does not return to ShowModal until the window has
  // closed.
  open_ = window;
  dpi_.Capture(hwnd_);
  modal_.DisableOthers(hwnd_);
  SetDialogIcon(hwnd_, reinterpret_cast<HICON>(icon_));
  Fill(controller_.Initial(), controller_.Notes());
  // With TRUE as the last argument, the message takes a control's handle, and it keeps the default
  // button in step with the focus, which SetFocus would not.
  SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hwnd_, IDC_HOTKEY)), TRUE);
}

void SettingsDialog::OnCommand(int id, int code) {
  for (std::size_t i = 0; i < kRecorders.size(); ++i) {
    if (id == kNoneBoxes[i] && code == BN_CLICKED) OnNoneClicked(i);
    if (id == kRecorders[i] && code == EN_CHANGE) OnRecorded(i);
  }
  // Enter and Esc arrive as IDOK and IDCANCEL with this same code, so they take the buttons' paths
  // below.
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDOK:
      OnOk();
      break;
    case IDCANCEL:
      // Before EndDialog, for the reason given in OnOk. The controller's Ok is not called, so
      // nothing becomes accepted.
      EnableOthers();
      EndDialog(hwnd_, IDCANCEL);
      break;
    case IDC_CHOOSE_LINK_FILE:
      OnChoose();
      break;
    case IDC_EDIT_LINK_FILE:
      // Opens the file shown now, even one just chosen and not yet confirmed by OK.
      controller_.EditLinkFile(link_file_);
      break;
    case IDC_CLEAR_HISTORY:
      controller_.ClearHistory();
      break;
    case IDC_BROWSERS:
      // The engines offered are those of the link file shown, chosen here or not.
      if (browsers_ != nullptr) browsers_->ShowModal(hwnd_, link_file_);
      break;
    default:
      break;
  }
}

// A refusal is said under its field, which takes the focus; the window stays open.
void SettingsDialog::OnOk() {
  const std::optional<SettingsRefusal> refusal = controller_.Ok(Read());
  if (!refusal) {
    // The other windows come back before the box goes, so that the activation can return to
    // one of them rather than to another program.
    EnableOthers();
    EndDialog(hwnd_, IDOK);
    return;
  }
  SetDlgItemTextA(hwnd_, kLines[refusal->field], refusal->line.c_str());
  SendMessageA(hwnd_, WM_NEXTDLGCTL,
               reinterpret_cast<WPARAM>(GetDlgItem(hwnd_, kRecorders[refusal->field])), TRUE);
}

void SettingsDialog::OnNoneClicked(std::size_t field) {
  // The recorder is only disabled, not emptied: its keys are still there if None is unchecked
  // again, and HotkeyOfField ignores them meanwhile.
  EnableWindow(GetDlgItem(hwnd_, kRecorders[field]), !Checked(kNoneBoxes[field]));
}

// Keys recorded replace a kept hotkey, and whatever the line under the field said.
void SettingsDialog::OnRecorded(std::size_t field) {
  // An emptied recorder reports 0; the kept hotkey and its line then stand.
  if (SendDlgItemMessageA(hwnd_, kRecorders[field], HKM_GETHOTKEY, 0, 0) == 0) return;
  kept_[field].clear();
  SetDlgItemTextA(hwnd_, kLines[field], "");
}

void SettingsDialog::OnChoose() {
  const std::string path = controller_.ChooseLinkFile();
  if (path.empty()) return;
  link_file_ = path;
  SetDlgItemTextA(hwnd_, IDC_LINK_FILE, link_file_.c_str());
}

void SettingsDialog::Fill(const SettingsForm& form, const SettingsNotes& notes) {
  for (std::size_t i = 0; i < kRecorders.size(); ++i) {
    const HotkeyField& field = form.hotkeys[i];
    SendDlgItemMessageA(hwnd_, kRecorders[i], HKM_SETHOTKEY, field.recorded, 0);
    SetCheck(kNoneBoxes[i], field.none);
    // CheckDlgButton sends no click notification, so the recorder's enabled state is set here by
    // hand.
    OnNoneClicked(i);
    kept_[i] = field.kept;
    SetDlgItemTextA(hwnd_, kLines[i], notes.hotkeys[i].c_str());
  }
  SetCheck(IDC_START_AT_SIGN_IN, form.start_at_sign_in);
  SetDlgItemTextA(hwnd_, IDC_START_LINE, notes.start_at_sign_in.c_str());
  SetCheck(IDC_SUGGEST, form.suggest);
  SetCheck(IDC_ICONS, form.icons);
  SetCheck(IDC_KEEP_HISTORY, form.keep_history);
  link_file_ = form.link_file;
  SetDlgItemTextA(hwnd_, IDC_LINK_FILE, link_file_.c_str());
}

// The counterpart of Fill: a setting added to one must be added to the other, or OK would accept
// the form's default in its place.
SettingsForm SettingsDialog::Read() const {
  SettingsForm form;
  for (std::size_t i = 0; i < kRecorders.size(); ++i) {
    HotkeyField& field = form.hotkeys[i];
    field.none = Checked(kNoneBoxes[i]);
    field.recorded = static_cast<unsigned>(
        SendDlgItemMessageA(hwnd_, kRecorders[i], HKM_GETHOTKEY, 0, 0) & 0xFFFF);
    field.kept = kept_[i];
  }
  form.start_at_sign_in = Checked(IDC_START_AT_SIGN_IN);
  form.suggest = Checked(IDC_SUGGEST);
  form.icons = Checked(IDC_ICONS);
  form.keep_history = Checked(IDC_KEEP_HISTORY);
  // Taken from the member, not from the control, which only displays it.
  form.link_file = link_file_;
  return form;
}

void SettingsDialog::SetCheck(int id, bool on) {
  CheckDlgButton(hwnd_, id, on ? BST_CHECKED : BST_UNCHECKED);
}

bool SettingsDialog::Checked(int id) const {
  return IsDlgButtonChecked(hwnd_, id) == BST_CHECKED;
}

}  // namespace

Win32SettingsBox::Win32SettingsBox(HINSTANCE instance, const TrayWindow& tray,
                                   browsers::Win32BrowserEditorBox* browsers)
    : instance_(instance), tray_(tray), browsers_(browsers) {}

void Win32SettingsBox::ShowModal(SettingsController& controller) {
  // The hotkey control's class must be registered before the template is created, or the dialog
  // could not be built.
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_HOTKEY_CLASS};
  InitCommonControlsEx(&classes);
  SettingsDialog dialog(controller, tray_.IconHandle(), open_, browsers_);
  DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_SETTINGS), reinterpret_cast<HWND>(tray_.Handle()),
                  DialogProcedure<SettingsDialog>, reinterpret_cast<LPARAM>(&dialog));
  // The window is gone by now; a stale handle would mislead BringToFront.
  open_ = nullptr;
  // Covers an ending that went through neither OK nor Cancel.
  dialog.EnableOthers();
}

void Win32SettingsBox::BringToFront() {
  if (open_ != nullptr) SetForegroundWindow(open_);
}

}  // namespace querlo
