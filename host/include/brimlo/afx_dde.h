// afx_dde.h - dialog data exchange and validation (DDX_, DDV_). A failed
// validation shows its message, puts the focus on the control and marks the
// exchange failed: the exchanges after it do nothing and UpdateData returns
// FALSE. Nothing is thrown.
#pragma once

#include "brimlo/afx_string.h"
#include "brimlo/win_types.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;  ///< TRUE: controls to members
  CWnd* m_pDlgWnd;

  /// The control that the next validation refers to.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  /// Ends the exchange as failed; focus and selection go to the prepared control.
  void Fail();
  BOOL Failed() const { return failed_; }
  /// The control prepared last (the one DDV_ functions refer to).
  HWND LastControl() const { return last_control_; }

 private:
  HWND last_control_ = nullptr;
  bool last_is_edit_ = false;
  bool failed_ = false;
};

/// Attaches rControl to control nIDC as its permanent object (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
/// The text of a control (an edit box, a combo box's field, any window).
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
/// A number in a control's text; an unreadable number fails with a message.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
/// The check state of a check box.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
/// A combo box's selection by index.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
/// A combo box's text: saving reads its field; loading selects the first
/// item beginning with value, or sets the field of an editable box.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);

/// Loading: limits the last exchanged edit box (or combo box) to nChars.
/// Saving: refuses a longer value with the framework's message.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);

/// A message box owned by the active dialog (type MB_ flags); the button chosen.
int AfxMessageBox(LPCWSTR text, UINT type = 0, UINT helpId = 0);
int AfxMessageBox(UINT idPrompt, UINT type = 0, UINT helpId = 0);
