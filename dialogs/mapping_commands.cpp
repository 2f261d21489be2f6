// mapping_commands.cpp - the main dialog's commands on the mappings: Map,
// Map same, Map pattern, Remove selected, Remove all, and purging the layers
// that were unreferenced when the command started.
#include <vector>

#include "brimlo/afx_win.h"
#include "dialogs/control_ids.h"
#include "dialogs/list_records.h"
#include "dialogs/stratmap.h"

// Turns selections in the From and To lists into mappings and takes mappings away again. The
// mapping and removing commands change the model first, through MapLayers, MapSameNames,
// MapByPatterns or UnmapLayer, then bring the Mappings rows in line themselves, because
// FillFromList rebuilds just the From list. UpdateControls comes last, once lists and flags are
// final. Mappings rows carry a pointer to their source record, which is how the remove command
// finds what to unmap.
void CStratmap::OnMap() {
  const int toItem = m_listTo.GetNextItem(-1, LVNI_SELECTED);
  if (toItem < 0 || m_listFrom.GetNextItem(-1, LVNI_SELECTED) < 0) return;
  CWaitCursor wait;
  CLyrRcd* target = RecordOfItem(m_listTo, toItem);
  int row = m_listMap.GetItemCount();
  int lastMapped = -1;
  // The From list is rebuilt after this loop, not inside it, so the indexes GetNextItem walks stay
  // valid.
  for (int item = m_listFrom.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = m_listFrom.GetNextItem(item, LVNI_SELECTED)) {
    CLyrRcd* source = RecordOfItem(m_listFrom, item);
    CObList one(10);
    one.AddTail(source);
    MapLayers(one, target);
    SetMappingRow(row++, source, false);
    lastMapped = item;
  }
  FillFromList(false);
  // The selection moves to the layer that followed the last one mapped.
  const int count = m_listFrom.GetItemCount();
  if (count > 0) {
    // The old index is kept if it still exists, else the last row is taken: with lastMapped 4 and
    // 4 rows left, row 3 is selected.
    const int select = lastMapped < count ? lastMapped : count - 1;
    m_listFrom.SetItemState(select, LVIS_SELECTED, LVIS_SELECTED);
    m_listFrom.EnsureVisible(select, FALSE);
  }
  UpdateControls();
}

void CStratmap::OnMapSame() {
  if (m_targetLayers.IsEmpty()) return;
  {
    CWaitCursor wait;
    CObList mapped(10);
    MapSameNames(mapped);
    for (POSITION pos = mapped.GetHeadPosition(); pos;)
      SetMappingRow(m_listMap.GetItemCount(), static_cast<CLyrRcd*>(mapped.GetNext(pos)), false);
    FillFromList(false);
  }
  GetDlgItem(IDC_MAP_SAME)->EnableWindow(FALSE);
  // While this is false, the remove commands leave the Map same button disabled.
  m_mapSameAvailable = false;
  UpdateControls();
}

void CStratmap::OnRemoveSelected() {
  CWaitCursor wait;
  std::vector<int> rows;
  for (int row = m_listMap.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_listMap.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  // From the last row up, so that the indexes still to come stay valid.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    // The layer id is reached through the row's record, so this must come before DeleteItem.
    UnmapLayer(RecordOfItem(m_listMap, *it)->m_layerId);
    m_listMap.DeleteItem(*it);
  }
  FillFromList(false);
  if (m_mapSameAvailable) GetDlgItem(IDC_MAP_SAME)->EnableWindow(TRUE);
  UpdateControls();
}

void CStratmap::OnRemoveAll() {
  CWaitCursor wait;
  UnmapLayer(BmDbObjectId());
  // Every mapping goes, the rules that would map again too.
  m_patternRules.clear();
  // Must empty together with the rules: a key left behind would make AddPatternRule treat the same
  // pattern and target as a duplicate.
  m_patternKeys.clear();
  m_listMap.DeleteAllItems();
  FillFromList(false);
  if (m_mapSameAvailable) GetDlgItem(IDC_MAP_SAME)->EnableWindow(TRUE);
  UpdateControls();
}

void CStratmap::OnPurgeUnreferenced() {
  if (m_partiallyOpened) return;
  PurgeUnreferencedAtStart();
  FillFromList(false);
}

void CStratmap::OnMapPattern() {
  CString pattern;
  GetDlgItemText(IDC_FILTER, pattern);
  CLyrRcd* target = FirstSelectedRecord(m_listTo);
  if (!target || !IsLayerNamePattern(pattern)) return;
  CWaitCursor wait;
  // A new rule needs saving even if it matches no layer now; in that case no SetMappingRow call
  // below would clear the flag.
  if (AddPatternRule(pattern, target)) m_mappingsSaved = false;
  CObList mapped(10);
  // Runs with this one rule, also when AddPatternRule found it already kept, so layers unmapped
  // since then can be mapped by it again.
  MapByPatterns({{pattern, target}}, m_sourceLayers, mapped);
  for (POSITION pos = mapped.GetHeadPosition(); pos;)
    SetMappingRow(m_listMap.GetItemCount(), static_cast<CLyrRcd*>(mapped.GetNext(pos)), false);
  FillFromList(false);
  UpdateControls();
}

void CStratmap::OnFromDoubleClick(NMHDR*, LRESULT* result) {
  // Checks the opposite list here; OnMap itself returns if this one has no selection.
  if (!m_targetLayers.IsEmpty() && m_listTo.GetSelectedCount() > 0) OnMap();
  *result = 0;
}

void CStratmap::OnToDoubleClick(NMHDR*, LRESULT* result) {
  if (!m_targetLayers.IsEmpty() && m_listFrom.GetSelectedCount() > 0) OnMap();
  *result = 0;
}
