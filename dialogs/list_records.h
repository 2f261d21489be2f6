// list_records.h - the layer record behind an item of the dialog's lists.
#pragma once

#include "brimlo/afx_controls.h"
#include "model/layer_record.h"

/// The record an item carries as its item data; null for an index without an item.
inline CLyrRcd* RecordOfItem(const CListCtrl& list, int item) {
  return reinterpret_cast<CLyrRcd*>(list.GetItemData(item));
}

/// The record of the first selected item; null when nothing is selected.
inline CLyrRcd* FirstSelectedRecord(const CListCtrl& list) {
  const int item = list.GetNextItem(-1, LVNI_SELECTED);
  return item < 0 ? nullptr : RecordOfItem(list, item);
}
