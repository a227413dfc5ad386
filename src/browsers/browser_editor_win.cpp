/*
 * Runs the rules dialog on a working copy. Init reads the rules and fills the controls, the button
 * handlers change rules_, and FillRules rebuilds the list from it. Only OnOk hands the copy to
 * BrowserEditor::Save, so Cancel drops the edits. Rows and vector indexes must stay in step
 * throughout, because a picked row is looked up by its number.
 */
#include "browsers/browser_editor_win.h"

#include <optional>
#include <vector>

#include "platform/controls_win.h"
#include "platform/dialog_dpi_win.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"
#include "res/settings_ids.h"

namespace querlo::browsers {

namespace {

// One opening of the editor: the rules as they are edited, and the engines of the drop-down.
class EditorDialog {
 public:
  EditorDialog(BrowserEditor& editor, std::string link_file)
      : editor_(editor), link_file_(std::move(link_file)) {}

  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  void Init(HWND window);
  void OnCommand(int id, int code);
  void OnRulePicked();
  void OnEnginePicked();
  void OnAddOrChange(bool change);
  void OnRemove();
  void OnOk();
  void FillRules(int selected);
  void Refuse(const std::string& line, int field);
  int SelectedRule() const;

  BrowserEditor& editor_;
  std::string link_file_;
  HWND hwnd_ = nullptr;
  // List row n is rules_[n], so a change here needs a FillRules after it.
  std::vector<BrowserRule> rules_;
  // Indexed by the row picked in the engine drop-down: a control that sorted its strings would
  // pair labels with the wrong templates.
  std::vector<EngineEntry> engines_;
  DialogDpi dpi_;
};

INT_PTR CALLBACK EditorDialog::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    // Stored before Init runs, since the controls it fills can send WM_COMMAND back here
    // meanwhile.
    SetWindowLongPtrA(window, DWLP_USER, lparam);
    return Guarded<INT_PTR>(FALSE, [&] {
      reinterpret_cast<EditorDialog*>(lparam)->Init(window);
      return FALSE;  // Init has placed the focus
    });
  }
  auto* self = reinterpret_cast<EditorDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  // Some messages, WM_SETFONT for one, arrive before WM_INITDIALOG has stored the pointer.
  if (self == nullptr) return FALSE;
  return Guarded<INT_PTR>(FALSE, [&] {
    if (message == WM_COMMAND) {
      self->OnCommand(LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    }
    if (message != kDpiChangedMessage) return FALSE;
    self->dpi_.Change(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
    return TRUE;
  });
}

void EditorDialog::Init(HWND window) {
  hwnd_ = window;
  dpi_.Capture(hwnd_);
  rules_ = editor_.ReadRules();
  engines_ = editor_.Engines(link_file_);
  for (const EngineEntry& engine : engines_)
    SendDlgItemMessageA(hwnd_, IDC_BROWSER_ENGINE, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(engine.label.c_str()));
  for (const std::string& choice : editor_.Choices())
    SendDlgItemMessageA(hwnd_, IDC_BROWSER_CHOICE, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(choice.c_str()));
  // The prefix column as wide as the list's left half (tab stops in dialog units).
  const int stop = 150;
  SendDlgItemMessageA(hwnd_, IDC_BROWSER_RULES, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
  FillRules(rules_.empty() ? -1 : 0);
  OnRulePicked();
  // WM_NEXTDLGCTL moves the focus and keeps the default button's border right, which a bare
  // SetFocus would not. With no rules yet, the user starts at the engines.
  SendMessageA(hwnd_, WM_NEXTDLGCTL,
               reinterpret_cast<WPARAM>(
                   GetDlgItem(hwnd_, rules_.empty() ? IDC_BROWSER_ENGINE : IDC_BROWSER_RULES)),
               TRUE);
}

void EditorDialog::OnCommand(int id, int code) {
  // LBN_SELCHANGE and CBN_SELCHANGE have the same value, so the code means something only together
  // with the control's id.
  if (id == IDC_BROWSER_RULES && code == LBN_SELCHANGE) return OnRulePicked();
  if (id == IDC_BROWSER_ENGINE && code == CBN_SELCHANGE) return OnEnginePicked();
  // Enter and Esc pass this test too: the dialog manager sends them as IDOK and IDCANCEL with the
  // code BN_CLICKED.
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_BROWSER_ADD:
      return OnAddOrChange(false);
    case IDC_BROWSER_CHANGE:
      return OnAddOrChange(true);
    case IDC_BROWSER_REMOVE:
      return OnRemove();
    case IDOK:
      return OnOk();
    case IDCANCEL:
      EndDialog(hwnd_, IDCANCEL);
      return;
    default:
      return;
  }
}

void EditorDialog::OnRulePicked() {
  const int selected = SelectedRule();
  EnableWindow(GetDlgItem(hwnd_, IDC_BROWSER_CHANGE), selected >= 0);
  EnableWindow(GetDlgItem(hwnd_, IDC_BROWSER_REMOVE), selected >= 0);
  // With nothing selected the fields keep their text, so a rule just removed as the last one can
  // be added again.
  if (selected < 0) return;
  const BrowserRule& rule = rules_[static_cast<std::size_t>(selected)];
  SetDlgItemTextA(hwnd_, IDC_BROWSER_PREFIX, rule.prefix.c_str());
  SetDlgItemTextA(hwnd_, IDC_BROWSER_CHOICE, rule.browser.c_str());
}

void EditorDialog::OnEnginePicked() {
  const auto index = SendDlgItemMessageA(hwnd_, IDC_BROWSER_ENGINE, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives CB_ERR (-1) when nothing is picked.
  if (index < 0 || static_cast<std::size_t>(index) >= engines_.size()) return;
  const std::string prefix = ProposedPrefix(engines_[static_cast<std::size_t>(index)].url_template);
  SetDlgItemTextA(hwnd_, IDC_BROWSER_PREFIX, prefix.c_str());
}

// With three rules and row 1 selected, Change replaces rules_[1], while Add appends the rule as
// row 3 and selects it. A Change without a selection adds as well.
void EditorDialog::OnAddOrChange(bool change) {
  const std::optional<BrowserRule> rule =
      RuleOfFields(WindowText(GetDlgItem(hwnd_, IDC_BROWSER_PREFIX)),
                   WindowText(GetDlgItem(hwnd_, IDC_BROWSER_CHOICE)));
  if (!rule) return Refuse(kNoRuleLine, IDC_BROWSER_CHOICE);
  int at = SelectedRule();
  if (change && at >= 0) {
    rules_[static_cast<std::size_t>(at)] = *rule;
  } else {
    rules_.push_back(*rule);
    at = static_cast<int>(rules_.size()) - 1;
  }
  // Wipes the message an earlier refusal left.
  SetDlgItemTextA(hwnd_, IDC_BROWSER_LINE, "");
  FillRules(at);
}

void EditorDialog::OnRemove() {
  const int at = SelectedRule();
  if (at < 0) return;
  rules_.erase(rules_.begin() + at);
  // The selection stays at the same row, now the next rule, or moves up at the end: removing row 2
  // of three selects min(2, 1) = 1.
  FillRules(rules_.empty() ? -1 : std::min(at, static_cast<int>(rules_.size()) - 1));
  OnRulePicked();
}

// A save that failed is said in the line, and the editor stays open with its rules.
void EditorDialog::OnOk() {
  const SaveResult saved = editor_.Save(rules_);
  // The focus goes back to OK, ready for another try.
  if (!saved.Saved()) return Refuse(SaveFailureLine(saved), IDOK);
  EndDialog(hwnd_, IDOK);
}

// Resetting the list loses its selection, so the caller names the row to select, or -1 for none.
// LB_SETCURSEL sends no LBN_SELCHANGE, hence the direct call to OnRulePicked, which refreshes the
// buttons and fields.
void EditorDialog::FillRules(int selected) {
  SendDlgItemMessageA(hwnd_, IDC_BROWSER_RULES, LB_RESETCONTENT, 0, 0);
  for (const BrowserRule& rule : rules_)
    SendDlgItemMessageA(hwnd_, IDC_BROWSER_RULES, LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(RuleRow(rule).c_str()));
  SendDlgItemMessageA(hwnd_, IDC_BROWSER_RULES, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  OnRulePicked();
}

void EditorDialog::Refuse(const std::string& line, int field) {
  SetDlgItemTextA(hwnd_, IDC_BROWSER_LINE, line.c_str());
  SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hwnd_, field)), TRUE);
}

// Gives -1 for no selection (LB_ERR) and for a row without a rule, so a result of 0 or more can
// index rules_.
int EditorDialog::SelectedRule() const {
  const auto index = SendDlgItemMessageA(hwnd_, IDC_BROWSER_RULES, LB_GETCURSEL, 0, 0);
  return index >= 0 && static_cast<std::size_t>(index) < rules_.size() ? static_cast<int>(index)
                                                                       : -1;
}

}  // namespace

// The dialog object can live on the stack because DialogBoxParamW returns only after EndDialog.
// Its result is dropped: the caller does not learn whether OK or Cancel closed the editor.
void Win32BrowserEditorBox::ShowModal(HWND owner, const std::string& link_file) {
  EditorDialog dialog(editor_, link_file);
  DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_BROWSERS), owner, EditorDialog::Procedure,
                  reinterpret_cast<LPARAM>(&dialog));
}

}  // namespace querlo::browsers
