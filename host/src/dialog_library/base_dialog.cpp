// base_dialog.cpp - CKvUiBaseDialog: modal run, tool tips, context help and
// the Help command.
#include "brimlo/afx_module.h"
#include "brimlo/bm_ed.h"
#include "brimlo/kv_ui_base_dialog.h"
#include "dialog_library/tool_tips.h"

namespace {

// Looks up the help for a control under a key made of the dialog's prefix and the control id, and
// shows it as tool tips and context help. The setters store the prefix, the file or the mode and
// then call AttachTips, which does nothing until the window exists; OnInitDialog calls it again
// once the controls are there.
bool find_tip(const CString& file, const CString& prefix, int id, brimlo::uilib::ToolTip& tip) {
  if (file.IsEmpty() || id <= 0) return false;
  std::wstring key = std::wstring(prefix.GetString()) + std::to_wstring(id);
  return brimlo::uilib::find_tool_tip(file.GetString(), key, tip);
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CKvUiBaseDialog, CDialog)
  ON_COMMAND(ID_HELP, &CKvUiBaseDialog::ShowHelpTopic)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()
// clang-format on

CKvUiBaseDialog::CKvUiBaseDialog(UINT nIDTemplate, CWnd* pParentWnd, HINSTANCE hInstResource)
    : CDialog(nIDTemplate, pParentWnd), resource_(hInstResource) {}

CKvUiBaseDialog::~CKvUiBaseDialog() = default;

INT_PTR CKvUiBaseDialog::DoModal() {
  if (!resource_) return CDialog::DoModal();
  HINSTANCE previous = AfxGetResourceHandle();
  // MFC looks for the dialog template through the current resource handle, so the handle must be
  // switched before the base call. Left unrestored, later resource loads would search this
  // dialog's module.
  AfxSetResourceHandle(resource_);
  INT_PTR result = CDialog::DoModal();
  AfxSetResourceHandle(previous);
  return result;
}

void CKvUiBaseDialog::SetContextHelpPrefix(LPCWSTR prefix) {
  helpPrefix_ = prefix;
  AttachTips();
}

void CKvUiBaseDialog::SetContextHelpFileName(LPCWSTR fileName) {
  helpFile_ = fileName;
  AttachTips();
}

void CKvUiBaseDialog::SetUseTips(int mode) {
  // A mode outside the known range counts as full tips.
  useTips_ = mode < kKvUiTipsOff || mode > kKvUiTipsFull ? kKvUiTipsFull : mode;
  AttachTips();
}

CString CKvUiBaseDialog::GetToolTipText(int controlId) const {
  brimlo::uilib::ToolTip tip;
  if (useTips_ == kKvUiTipsOff || !find_tip(helpFile_, helpPrefix_, controlId, tip)) return CString();
  std::wstring text = tip.title;
  // The title "Open" with the description "Opens a file" gives "Open: Opens a file"; without a
  // title the description stands alone.
  if (useTips_ == kKvUiTipsFull && !tip.description.empty()) text += (text.empty() ? L"" : L": ") + tip.description;
  return text.c_str();
}

CString CKvUiBaseDialog::GetContextHelp(int controlId) const {
  brimlo::uilib::ToolTip tip;
  if (!find_tip(helpFile_, helpPrefix_, controlId, tip)) return CString();
  return tip.description.c_str();
}

void CKvUiBaseDialog::SetControlTip(int controlId, LPCWSTR text) {
  if (!m_hWnd || !tips_.m_hWnd) return;
  CWnd* control = GetDlgItem(controlId);
  if (!control) return;
  // Null or empty text brings back the tip from the help file. A text set here lasts until
  // AttachTips runs again, since that replaces the tip of each child control.
  CString shown = text && *text ? CString(text) : GetToolTipText(controlId);
  tips_.DelTool(control);
  if (!shown.IsEmpty()) tips_.AddTool(control, shown);
}

int CKvUiBaseDialog::ShowHelpTopic() { return bmedHelp(nullptr, L"", 0); }

BOOL CKvUiBaseDialog::OnInitDialog() {
  BOOL result = CDialog::OnInitDialog();
  AttachTips();
  return result;
}

BOOL CKvUiBaseDialog::OnHelpInfo(HELPINFO* pHelpInfo) {
  // Only a control with a description gets the pop-up, whose topic is the same prefix and id that
  // find_tip uses. Other requests open the general help.
  if (pHelpInfo && pHelpInfo->iContextType == HELPINFO_WINDOW && !GetContextHelp(pHelpInfo->iCtrlId).IsEmpty()) {
    std::wstring topic = std::wstring(helpPrefix_.GetString()) + std::to_wstring(pHelpInfo->iCtrlId);
    bmedHelp(helpFile_, topic.c_str(), HELP_CONTEXTPOPUP);
    return TRUE;
  }
  ShowHelpTopic();
  return TRUE;
}

// Tips go on every child control that has one; run again whenever the
// prefix, the file or the mode changes while the dialog is open.
void CKvUiBaseDialog::AttachTips() {
  if (!m_hWnd) return;
  if (!tips_.m_hWnd) {
    // No tip window is created while tips are off. One that already exists is kept and only
    // deactivated at the end.
    if (useTips_ == kKvUiTipsOff) return;
    if (!tips_.Create(this)) return;
  }
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
    if (child == &tips_ || child->m_hWnd == tips_.m_hWnd) continue;
    // Removing the old entry first keeps a repeated run from registering a control twice, and
    // takes the tip away from a control whose text is now empty.
    tips_.DelTool(child);
    CString text = GetToolTipText(child->GetDlgCtrlID());
    if (!text.IsEmpty()) tips_.AddTool(child, text);
  }
  tips_.Activate(useTips_ != kKvUiTipsOff);
}
