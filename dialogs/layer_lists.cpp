// layer_lists.cpp - the From and To lists: rebuilt from the model, kept in
// the host's natural layer-name order, the column fitted to the names.
#include <algorithm>

#include "brimlo/afx_win.h"
#include "brimlo/bm_ut_text.h"
#include "dialogs/control_ids.h"
#include "dialogs/stratmap.h"

namespace {

/// What a list keeps free right of its column when the names are short.
constexpr int kColumnMargin = 20;

int CompareLayerItems(LPARAM item1, LPARAM item2, LPARAM) {
  auto* a = reinterpret_cast<const CLyrRcd*>(item1);
  auto* b = reinterpret_cast<const CLyrRcd*>(item2);
  if (!a || !b) return 0;
  return bmedLayerNameCompareNatural(a->m_name, b->m_name);
}

int InsertLayerItem(CListCtrl& list, CLyrRcd* record, int image) {
  return list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, list.GetItemCount(), record->m_name, 0, 0, image,
                         reinterpret_cast<LPARAM>(record));
}

/// The column takes the longest name, or the list's width less a margin
/// when every name is shorter than the list.
void FitColumn(CListCtrl& list, int widest) {
  CRect rect;
  list.GetWindowRect(&rect);
  list.SetColumnWidth(0, widest < rect.Width() ? rect.Width() - kColumnMargin : widest);
}

}  // namespace

void CStratmap::FillFromList(bool autoWidth) {
  if (!GetSafeHwnd()) return;
  m_listFrom.DeleteAllItems();
  CClientDC dc(this);
  int widest = 0;
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    auto* record = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (record->m_isDependent || record->m_mapped) continue;
    InsertLayerItem(m_listFrom, record, record->m_inUse ? m_iconUsedLayer : m_iconUnusedLayer);
    if (autoWidth) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(record->m_name).cx));
  }
  m_listFrom.SortItems(CompareLayerItems, 0);
  if (autoWidth) FitColumn(m_listFrom, widest);
}

void CStratmap::FillToList() {
  if (!GetSafeHwnd()) return;
  m_listTo.DeleteAllItems();
  CClientDC dc(this);
  int widest = 0;
  for (POSITION pos = m_targetLayers.GetHeadPosition(); pos;) {
    auto* target = static_cast<CLyrRcd*>(m_targetLayers.GetNext(pos));
    InsertLayerItem(m_listTo, target, m_iconUsedLayer);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(target->m_name).cx));
    if (m_sourceIndex.FindNamed(target->m_name, [](const CLyrRcd* r) { return !r->m_mapped; })) {
      GetDlgItem(IDC_MAP_SAME)->EnableWindow(TRUE);
      m_mapSameAvailable = true;
    }
  }
  m_listTo.SortItems(CompareLayerItems, 0);
  FitColumn(m_listTo, widest);
}
