// dialog.cpp - CDialog: DoModal over the window system's modal loop, data
// exchange, and the dialog's keyboard handling through PreTranslateMessage.
#include "brimlo/afx_dialog.h"
#include "brimlo/afx_message_map.h"
#include "brimlo/afx_module.h"
#include "modules/instance.h"
#include "win/dialog_manager.h"
#include "win/resource_lookup.h"

using namespace brimlo::win;

// Runs a dialog object over a window built from a template. DoModal finds the template, creates
// the window, has init_dialog send WM_INITDIALOG, pumps messages until EndDialog marks the window
// as ended, then destroys it and gives the owner its state back. The message map routes the OK and
// Cancel commands to OnOK and OnCancel, which finish through EndDialog. m_hWnd is the link from
// the object to its window, and EndDialog and the focus methods look it up again before they touch
// the window.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), template_id_(nIDTemplate) {
  m_nIDHelp = nIDTemplate;
}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
  // An integer id can travel inside the name pointer: MAKEINTRESOURCE(101) gives template_id_ 101,
  // the value DoModal searches by.
  if (IS_INTRESOURCE(lpszTemplateName)) template_id_ = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
}

CDialog::~CDialog() {
  // A dialog destroyed with its window open: the window goes without telling this half-destroyed object.
  if (Window* w = from_handle(m_hWnd); w && w->object == this) {
    // Both links are cut before destroy_window, so messages sent during the destruction cannot
    // call into a derived class whose part is already gone.
    w->object = nullptr;
    m_hWnd = nullptr;
    destroy_window(w);
  }
}

INT_PTR CDialog::DoModal() {
  const brimlo::res::DialogTemplate* t = find_dialog_template(template_id_);
  if (!t) return -1;
  Window* owner = m_pParentWnd ? dialog_of(from_handle(m_pParentWnd->m_hWnd)) : topmost_dialog();
  Window* owner_focus_dialog = owner;
  HWND owner_handle = handle_of(owner);
  HWND owner_focus = owner ? handle_of(focus()) : nullptr;
  bool owner_was_enabled = owner && owner->enabled();
  // Only an owner that was enabled is disabled here and enabled again later; one that was already
  // disabled stays so.
  if (owner_was_enabled) ::EnableWindow(owner_handle, FALSE);
  Window* dialog = create_dialog(*t, owner, this);
  int result = -1;
  if (dialog) {
    HWND h = dialog->handle();
    init_dialog(dialog);
    // OnInitDialog may have destroyed the window, so the handle is checked rather than the
    // pointer; in that case the result stays -1.
    if (from_handle(h)) result = run_modal_loop(dialog);
    if (Window* still = from_handle(h)) destroy_window(still);
  }
  m_hWnd = nullptr;
  if (from_handle(owner_handle)) {
    if (owner_was_enabled) ::EnableWindow(owner_handle, TRUE);
    // The focus returns only if the old control still exists and still lies inside the owner.
    Window* back = from_handle(owner_focus);
    if (back && is_descendant(owner_focus_dialog, back)) set_focus(back);
  }
  return result;
}

void CDialog::EndDialog(int nResult) {
  if (Window* w = from_handle(m_hWnd)) end_dialog(w, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // Failed validation leaves the dialog open for another try.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return !dx.Failed();
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  Window* w = pWndCtrl ? from_handle(pWndCtrl->m_hWnd) : nullptr;
  if (!w) return;
  set_focus(w);
  // Start 0 and end -1 select the whole text, so typing replaces it.
  if (w->kind == Kind::edit) ::SendMessageW(w->handle(), EM_SETSEL, 0, -1);
}

void CDialog::NextDlgCtrl() const {
  Window* dialog = from_handle(m_hWnd);
  if (!dialog) return;
  if (Window* next = next_tab_stop(dialog, focus(), false)) set_focus(next);
}

void CDialog::PrevDlgCtrl() const {
  Window* dialog = from_handle(m_hWnd);
  if (!dialog) return;
  if (Window* next = next_tab_stop(dialog, focus(), true)) set_focus(next);
}

void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }

BOOL CDialog::MapDialogRect(LPRECT rect) const {
  if (!rect) return FALSE;
  *rect = RECT{dlu_x(rect->left), dlu_y(rect->top), dlu_x(rect->right), dlu_y(rect->bottom)};
  return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  Window* dialog = from_handle(m_hWnd);
  if (!dialog || !pMsg) return FALSE;
  return is_dialog_message(dialog, *pMsg);
}
