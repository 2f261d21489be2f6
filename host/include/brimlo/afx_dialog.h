// afx_dialog.h - CDialog: a modal dialog built from a dialog template of
// the resource library current when DoModal runs (the current resource
// handle, then the extension libraries).
#pragma once

#include "brimlo/afx_dde.h"
#include "brimlo/afx_wnd.h"

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  /// Creates the dialog, runs its message loop until EndDialog and returns
  /// the result given there; -1 when the template cannot be found.
  virtual INT_PTR DoModal();
  /// Ends the modal loop with nResult once the current message is handled.
  void EndDialog(int nResult);

  /// Data exchange between members and controls: TRUE with the controls
  /// read into the members (bSaveAndValidate) or written from them.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  /// Moves the focus to a control, selecting an edit box's text. Enter on a
  /// focused push button presses it.
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  BOOL MapDialogRect(LPRECT rect) const;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  /// Called with WM_INITDIALOG: the data exchange to the controls. TRUE
  /// gives the focus to the first control in tab order; FALSE when the
  /// dialog set the focus itself.
  virtual BOOL OnInitDialog();

  UINT m_nIDHelp = 0;
  LPCWSTR m_lpszTemplateName = nullptr;
  CWnd* m_pParentWnd = nullptr;

 protected:
  /// IDOK: UpdateData(TRUE) and, when it succeeded, EndDialog(IDOK).
  virtual void OnOK();
  /// IDCANCEL and the close box: EndDialog(IDCANCEL).
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* pDX);

  DECLARE_MESSAGE_MAP()

 public:
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

 private:
  UINT template_id_ = 0;
};
