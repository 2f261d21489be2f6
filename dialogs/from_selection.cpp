// from_selection.cpp - selecting in the From list: all, none, and the layers
// that match the filter box's pattern (its Select button and Enter in it).
#include "brimlo/afx_win.h"
#include "brimlo/bm_ut_text.h"
#include "dialogs/control_ids.h"
#include "dialogs/stratmap.h"

void CStratmap::OnSelectAll() {
  m_listFrom.SetFocus();
  m_listFrom.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
  UpdateControls();
}

void CStratmap::OnClearSelection() {
  m_listFrom.SetFocus();
  for (int item = m_listFrom.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = m_listFrom.GetNextItem(item, LVNI_SELECTED))
    m_listFrom.SetItemState(item, 0, LVIS_SELECTED | LVIS_FOCUSED);
  UpdateControls();
}

void CStratmap::OnFilterChange() {
  CString pattern;
  GetDlgItemText(IDC_FILTER, pattern);
  GetDlgItem(IDC_SELECT)->EnableWindow(!pattern.IsEmpty());
  GetDlgItem(IDC_FILTER)->SetFocus();
}

// Adds the matching layers to the selection; the others keep their state.
void CStratmap::SelectMatchingLayers() {
  CString pattern;
  GetDlgItemText(IDC_FILTER, pattern);
  if (pattern.IsEmpty()) return;
  m_listFrom.SetFocus();
  for (int item = 0; item < m_listFrom.GetItemCount(); ++item) {
    CString name = m_listFrom.GetItemText(item, 0);
    if (bmutWcMatchEx(name, pattern, true) == RTNORM) m_listFrom.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  }
  UpdateControls();
}

// Enter in the filter box selects; it neither closes the dialog nor presses
// the default button.
BOOL CStratmap::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    CWnd* focus = GetFocus();
    if (focus && focus->m_hWnd == GetDlgItem(IDC_FILTER)->m_hWnd) {
      SelectMatchingLayers();
      return TRUE;
    }
  }
  return CBmUiDialog::PreTranslateMessage(pMsg);
}
