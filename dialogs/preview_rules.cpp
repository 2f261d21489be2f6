// preview_rules.cpp - the ViewLayers preview: while it is on, the drawing
// shows the layers selected in the From list while that list is active, the
// layers mapped to the selected target while the To list is, and the layer
// of the selected mapping while the Mappings list is.
#include "brimlo/afx_win.h"
#include "dialogs/list_records.h"
#include "dialogs/stratmap.h"

namespace {

// Turns selection and focus notifications into layer visibility while m_viewLayers is set. The
// focus handlers set up the picture for the list that becomes active, and the item handlers keep
// it current as the selection moves. The To and Mappings lists go through ShowOnly, which decides
// on the whole of m_sourceLayers, while OnFromItemChanged adjusts just the layer whose row
// changed. Visibility changes are made first and ApplyLayerChangesToDisplay then shows them
// together. The item handlers call UpdateControls with the preview off too.
bool StateChanged(const NMLISTVIEW* change) { return (change->uChanged & LVIF_STATE) != 0; }
bool NowSelected(const NMLISTVIEW* change) { return (change->uNewState & LVIS_SELECTED) != 0; }

}  // namespace

void CStratmap::ShowOnly(const CLyrRcd* keep, const CLyrRcd* target) {
  CWaitCursor wait;
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    auto* source = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
    // A non-null target decides alone; keep counts only when target is null. Unmapped sources fail
    // the first test and are hidden either way.
    const bool shown = source->m_mapped && (target ? source->m_target == target : source == keep);
    if (shown)
      ShowIfHidden(source);
    else
      HideIfShown(source);
  }
  ApplyLayerChangesToDisplay();
}

void CStratmap::OnFromItemChanged(NMHDR* header, LRESULT* result) {
  auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  // Losing only the focused state changes nothing that is shown.
  const bool focusLostOnly = change->uOldState == LVIS_FOCUSED && change->uNewState == 0;
  // A negative iItem names no single row, so there is no record to look up.
  if (m_viewLayers && StateChanged(change) && !focusLostOnly && change->iItem >= 0) {
    CWaitCursor wait;
    CLyrRcd* record = RecordOfItem(m_listFrom, change->iItem);
    const bool wasSelected = (change->uOldState & LVIS_SELECTED) != 0;
    // Only a flip of the selected bit counts: selected to selected and focused passes the test
    // above but changes no layer.
    if (record && wasSelected && !NowSelected(change)) HideIfShown(record);
    if (record && !wasSelected && NowSelected(change)) ShowIfHidden(record);
    // If another list was active, taking the focus leads to OnFromSetFocus, which replaces that
    // list's picture with the From selection.
    m_listFrom.SetFocus();
    ApplyLayerChangesToDisplay();
  }
  UpdateControls();
  *result = 0;
}

void CStratmap::OnToItemChanged(NMHDR* header, LRESULT* result) {
  auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  // Moving the selection from row 2 to row 5 reports both rows; only the report for row 5 passes,
  // so the layers are worked through once.
  if (m_viewLayers && StateChanged(change) && NowSelected(change) && change->iItem >= 0) {
    if (CLyrRcd* target = RecordOfItem(m_listTo, change->iItem)) ShowOnly(nullptr, target);
  }
  // Runs for deselection as well, and without the preview, so the tip does not keep describing a
  // target no longer selected.
  if (StateChanged(change)) ShowTargetDescription();
  UpdateControls();
  *result = 0;
}

void CStratmap::OnMappingItemChanged(NMHDR* header, LRESULT* result) {
  auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  if (m_viewLayers && StateChanged(change) && NowSelected(change) && change->iItem >= 0)
    ShowOnly(RecordOfItem(m_listMap, change->iItem), nullptr);
  UpdateControls();
  *result = 0;
}

void CStratmap::OnFromSetFocus(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!m_viewLayers || m_listFrom.GetItemCount() == 0) return;
  CWaitCursor wait;
  // Starts from all source layers hidden, including those ShowOnly left visible for another list,
  // then brings back the selected ones.
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) HideLayer(static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos)));
  for (int item = m_listFrom.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = m_listFrom.GetNextItem(item, LVNI_SELECTED))
    ShowIfHidden(RecordOfItem(m_listFrom, item));
  ApplyLayerChangesToDisplay();
}

void CStratmap::OnToSetFocus(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!m_viewLayers || m_listTo.GetItemCount() == 0) return;
  if (CLyrRcd* target = FirstSelectedRecord(m_listTo)) ShowOnly(nullptr, target);
}

void CStratmap::OnMappingSetFocus(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!m_viewLayers || m_listMap.GetItemCount() == 0) return;
  // With no row selected, the picture of the previously active list stays.
  if (CLyrRcd* source = FirstSelectedRecord(m_listMap)) ShowOnly(source, nullptr);
}
