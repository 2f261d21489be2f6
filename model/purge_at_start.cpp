// purge_at_start.cpp - erasing the layers that were unreferenced when the
// command started, and dropping their records.
#include <memory>

#include "brimlo/bm_db_symbol_table.h"
#include "dialogs/stratmap.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"

namespace {

/// Removes and deletes every source record of that name.
void DropRecordsNamed(CObList& records, const CString& name) {
  for (POSITION pos = records.GetHeadPosition(); pos;) {
    POSITION at = pos;
    auto* record = static_cast<CLyrRcd*>(records.GetNext(pos));
    if (record->m_name.CompareNoCase(name) != 0) continue;
    records.RemoveAt(at);
    delete record;
  }
}

/// Whether a source record of that layer is mapped; such layers are left for
/// the translation, which purges them if they are still empty.
bool IsMapped(const CObList& records, BmDbObjectId layerId) {
  for (POSITION pos = records.GetHeadPosition(); pos;) {
    auto* record = static_cast<const CLyrRcd*>(records.GetNext(pos));
    if (record->m_layerId == layerId && record->m_mapped) return true;
  }
  return false;
}

}  // namespace

void CStratmap::PurgeUnreferencedAtStart() {
  if (m_purgeableAtStart.isEmpty()) return;
  CObjectHolder<BmDbLayerTable> table;
  if (WorkingDatabase()->getSymbolTable(table.Out(), BmDb::kForRead) == Brim::eOk) {
    if (std::unique_ptr<BmDbSymbolTableIterator> iterator = NewRecordIterator(table.Get())) {
      for (; !iterator->done(); iterator->step()) {
        CObjectHolder<BmDbLayerTableRecord> layer;
        if (iterator->getRecord(layer.Out(), BmDb::kForWrite) != Brim::eOk) break;
        BmDbObjectId id = layer->objectId();
        if (m_purgeableAtStart.contains(id) && !IsMapped(m_sourceLayers, id)) {
          CString name = layer->name().c_str();
          if (layer->erase(true) == Brim::eOk) DropRecordsNamed(m_sourceLayers, name);
        }
        CheckStatus(layer.Close());
      }
    }
  }
  m_purgeableAtStart.removeAll();
}
