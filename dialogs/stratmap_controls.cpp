// stratmap_controls.cpp - keeping the main dialog's buttons in line with its
// lists and the translation state.
#include "brimlo/afx_win.h"
#include "dialogs/control_ids.h"
#include "dialogs/stratmap.h"

// The state is also used without any window (the scripted translation); then
// there are no controls to update.
void CStratmap::UpdateControls() {
  if (!GetSafeHwnd()) return;
  const bool mappingRows = m_listMap.GetItemCount() > 0;
  const bool mappingSelected = m_listMap.GetSelectedCount() > 0;
  GetDlgItem(IDC_MAP)->EnableWindow(m_listFrom.GetSelectedCount() > 0 && m_listTo.GetSelectedCount() > 0 &&
                                    !m_targetLayers.IsEmpty());
  GetDlgItem(IDC_REMOVE)->EnableWindow(mappingRows && mappingSelected);
  // Pattern rules are saved too, also those that matched no layer here.
  GetDlgItem(IDC_SAVE)->EnableWindow((mappingRows || !m_patternRules.empty()) && !m_mappingsSaved);
  GetDlgItem(IDC_EDIT)->EnableWindow(mappingSelected);
}
