#include "tray/add_engine_dialog_win.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/controls_win.h"
#include "platform/dialog_dpi_win.h"
#include "platform/dialog_procedure_win.h"
#include "platform/dialog_worker_win.h"
#include "platform/program_modal_win.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"
#include "res/engine_ids.h"

namespace querlo {

namespace {

constexpr UINT kLookedUpMessage = WM_APP + 1;

// Each field that may refuse its value, with its control and the line beside it.
struct FieldControls {
  EngineField field;
  int control;
  int line;
};
constexpr std::array<FieldControls, 5> kFields = {{
    {EngineField::Address, IDC_AE_ADDRESS, IDC_AE_ADDRESS_LINE},
    {EngineField::Name, IDC_AE_NAME, IDC_AE_NAME_LINE},
    {EngineField::Keyword, IDC_AE_KEYWORD, IDC_AE_KEYWORD_LINE},
    {EngineField::Category, IDC_AE_CATEGORY, IDC_AE_CATEGORY_LINE},
    {EngineField::Description, IDC_AE_DESCRIPTION, IDC_AE_DESCRIPTION_LINE},
}};

// One opening of the window.
class AddEngineDialog {
 public:
  AddEngineDialog(AddEngineController& controller, Ui& ui, WindowHandle icon, HWND& open)
      : controller_(controller), ui_(ui), icon_(icon), open_(open) {}
  ~AddEngineDialog() { StopLookUp(); }
  AddEngineDialog(const AddEngineDialog&) = delete;
  AddEngineDialog& operator=(const AddEngineDialog&) = delete;

  void Init(HWND window);
  INT_PTR Route(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  // What the worker hands back: written by it alone until the dialog has joined it.
  struct LookUpRun {
    WPARAM id = 0;
    EngineForm form;
    suggest::FetchCancel cancel;
    std::optional<discover::Discovery> found;
  };

  void OnCommand(int id, int code);
  void OnFind();
  void OnLookedUp(WPARAM id);
  void OnAdd();
  void Close(int result);
  void StopLookUp();
  void Fill(const EngineForm& form);
  EngineForm Read() const;
  std::string Text(int id) const { return WindowText(GetDlgItem(hwnd_, id)); }
  void SetText(int id, const std::string& text) { SetDlgItemTextA(hwnd_, id, text.c_str()); }
  void ShowLines();
  void Refresh();
  void Focus(int id);

  AddEngineController& controller_;
  Ui& ui_;
  WindowHandle icon_;
  HWND& open_;
  HWND hwnd_ = nullptr;
  bool filling_ = false;  // the window's own changes of the texts are no edits
  std::unique_ptr<LookUpRun> run_;
  WPARAM runs_ = 0;  // look-ups started, the id of the last
  DialogWorker worker_;
  DialogDpi dpi_;
  ProgramModal modal_;
};

INT_PTR AddEngineDialog::Route(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case kLookedUpMessage:
      OnLookedUp(wparam);
      return TRUE;
    case kDpiChangedMessage:
      dpi_.Change(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return TRUE;
    default:
      return FALSE;
  }
}

void AddEngineDialog::Init(HWND window) {
  hwnd_ = window;
  open_ = window;
  dpi_.Capture(hwnd_);
  modal_.DisableOthers(hwnd_);
  SetDialogIcon(hwnd_, reinterpret_cast<HICON>(icon_));
  HWND categories = GetDlgItem(hwnd_, IDC_AE_CATEGORY);
  for (const std::string& category : controller_.Categories())
    SendMessageA(categories, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(category.c_str()));
  Refresh();
  Focus(IDC_AE_ADDRESS);
}

void AddEngineDialog::OnCommand(int id, int code) {
  if (filling_) return;
  if (id == IDC_AE_ADDRESS && code == EN_CHANGE) {
    controller_.AddressEdited();
    ShowLines();
  }
  if (id == IDC_AE_KEYWORD && code == EN_CHANGE)
    SetText(IDC_AE_KEYWORD_LINE, controller_.KeywordLine(Text(IDC_AE_KEYWORD)));
  const bool edited = code == EN_CHANGE || code == CBN_EDITCHANGE || code == CBN_SELCHANGE;
  if (edited) Refresh();
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_AE_FIND:
      OnFind();
      break;
    case IDC_AE_STOP:
      StopLookUp();
      Refresh();
      Focus(IDC_AE_ADDRESS);
      break;
    case IDC_AE_TRY:
      controller_.Try(Read());
      break;
    case IDC_AE_ADD:
      OnAdd();
      break;
    case IDOK:  // Enter: the default button, which Refresh keeps on Find or Add
      if (IsWindowEnabled(GetDlgItem(hwnd_, IDC_AE_ADD)))
        OnAdd();
      else if (IsWindowEnabled(GetDlgItem(hwnd_, IDC_AE_FIND)))
        OnFind();
      break;
    case IDCANCEL:
      Close(IDCANCEL);
      break;
    default:
      break;
  }
}

void AddEngineDialog::OnFind() {
  if (worker_.Running()) return;
  run_ = std::make_unique<LookUpRun>();
  run_->id = ++runs_;
  run_->form = Read();
  SetText(IDC_AE_ADDRESS_LINE, discover::kLookingText);
  LookUpRun* run = run_.get();
  AddEngineController* controller = &controller_;
  const bool started = worker_.Start(hwnd_, kLookedUpMessage, run->id, [run, controller] {
    run->found = controller->LookUp(run->form, run->cancel);
  });
  if (!started) {
    run_.reset();
    SetText(IDC_AE_ADDRESS_LINE, "The look-up could not be started");
  }
  Refresh();
  if (started) Focus(IDC_AE_STOP);
}

// The worker has ended. A look-up that was stopped shows nothing: the address is as the user
// left it, and Find looks again. The message of one stopped may come after the next has
// started: it is told by its id, and the next one is not waited for.
void AddEngineDialog::OnLookedUp(WPARAM id) {
  if (!run_ || run_->id != id) return;
  worker_.Finish();
  const std::unique_ptr<LookUpRun> run = std::move(run_);
  if (run->cancel.Cancelled()) return;
  const discover::Discovery found =
      run->found ? *run->found : discover::Discovery{std::nullopt, "The look-up failed."};
  const std::optional<EngineForm> filled = controller_.Take(found, Read());
  if (filled) Fill(*filled);
  ShowLines();
  Refresh();
  Focus(filled ? IDC_AE_NAME : IDC_AE_ADDRESS);
}

// A refused value is said beside its field, which takes the focus; a failed write is a message
// box, since the window can do nothing about a read-only file or a full disk.
void AddEngineDialog::OnAdd() {
  const EngineForm form = Read();
  for (const FieldControls& f : kFields)
    if (f.field != EngineField::Address) SetText(f.line, "");
  if (const std::optional<EngineRefusal> refusal = controller_.Check(form)) {
    for (const FieldControls& f : kFields) {
      if (f.field != refusal->field) continue;
      SetText(f.line, refusal->line);
      Focus(f.control);
    }
    return;
  }
  if (const std::optional<std::string> failure = controller_.Add(form)) {
    ui_.MessageBox(MsgIcon::Stop, MsgButtons::Ok, discover::kAddEngineTitle, *failure);
    return;
  }
  Close(IDOK);
}

void AddEngineDialog::Close(int result) {
  StopLookUp();
  // The other windows come back before the box goes, so that the activation can return to one
  // of them rather than to another program.
  modal_.EnableOthers();
  EndDialog(hwnd_, result);
}

// WinHTTP's cancel model: the worker's own handles are closed by the worker, which the cancel
// wakes; the wait here is for it to leave.
void AddEngineDialog::StopLookUp() {
  if (!run_) return;
  run_->cancel.Cancel();
  worker_.Finish();
  run_.reset();
  if (hwnd_ != nullptr) SetText(IDC_AE_ADDRESS_LINE, "");
}

void AddEngineDialog::Fill(const EngineForm& form) {
  filling_ = true;
  SetText(IDC_AE_NAME, form.name);
  SetText(IDC_AE_KEYWORD, form.keyword);
  SetText(IDC_AE_CATEGORY, form.category);
  SetText(IDC_AE_DESCRIPTION, form.description);
  filling_ = false;
  SetText(IDC_AE_KEYWORD_LINE, controller_.KeywordLine(form.keyword));
}

EngineForm AddEngineDialog::Read() const {
  EngineForm form;
  form.address = Text(IDC_AE_ADDRESS);
  form.words = Text(IDC_AE_WORDS);
  form.name = Text(IDC_AE_NAME);
  form.keyword = Text(IDC_AE_KEYWORD);
  form.category = Text(IDC_AE_CATEGORY);
  form.description = Text(IDC_AE_DESCRIPTION);
  return form;
}

void AddEngineDialog::ShowLines() {
  if (!run_) SetText(IDC_AE_ADDRESS_LINE, controller_.AddressLine());
  SetText(IDC_AE_TEMPLATE, controller_.TemplateLine());
}

// The buttons as the controller has them, and the default one on Find until there is something
// to add.
void AddEngineDialog::Refresh() {
  const EngineButtons b = controller_.Buttons(Read(), worker_.Running());
  const std::pair<int, bool> kStates[] = {
      {IDC_AE_FIND, b.find}, {IDC_AE_STOP, b.stop}, {IDC_AE_TRY, b.try_it}, {IDC_AE_ADD, b.add}};
  for (const auto& [id, on] : kStates) EnableWindow(GetDlgItem(hwnd_, id), on ? TRUE : FALSE);
  const int default_id = controller_.Proposal() ? IDC_AE_ADD : IDC_AE_FIND;
  const int other = default_id == IDC_AE_ADD ? IDC_AE_FIND : IDC_AE_ADD;
  SendMessageA(hwnd_, DM_SETDEFID, default_id, 0);
  SendDlgItemMessageA(hwnd_, other, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

void AddEngineDialog::Focus(int id) {
  SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hwnd_, id)), TRUE);
}

}  // namespace

Win32AddEngineBox::Win32AddEngineBox(HINSTANCE instance, Ui& ui, const TrayWindow& tray)
    : instance_(instance), ui_(ui), tray_(tray) {}

void Win32AddEngineBox::ShowModal(AddEngineController& controller) {
  AddEngineDialog dialog(controller, ui_, tray_.IconHandle(), open_);
  DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_ADD_ENGINE),
                  reinterpret_cast<HWND>(tray_.Handle()), DialogProcedure<AddEngineDialog>,
                  reinterpret_cast<LPARAM>(&dialog));
  open_ = nullptr;
}

void Win32AddEngineBox::BringToFront() {
  if (open_ != nullptr) SetForegroundWindow(open_);
}

}  // namespace querlo
