// purge_at_start.cpp - erasing the layers that were unreferenced when the
// command started, and dropping their records.
#include <memory>
#include <string>
#include <unordered_set>

#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_ut_text.h"
#include "dialogs/stratmap.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"
#include "model/id_set.h"

void CStratmap::PurgeUnreferencedAtStart() {
  if (m_purgeableAtStart.isEmpty()) return;
  const CIdSet purgeable = IdSetOf(m_purgeableAtStart);
  // Mapped layers are left for the translation, which purges them if they
  // are still empty.
  CIdSet mapped;
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    auto* record = static_cast<const CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (record->m_mapped) mapped.insert(record->m_layerId);
  }
  std::unordered_set<std::wstring> erasedNames;
  CObjectHolder<BmDbLayerTable> table;
  if (WorkingDatabase()->getSymbolTable(table.Out(), BmDb::kForRead) == Brim::eOk) {
    if (std::unique_ptr<BmDbSymbolTableIterator> iterator = NewRecordIterator(table.Get())) {
      for (; !iterator->done(); iterator->step()) {
        CObjectHolder<BmDbLayerTableRecord> layer;
        if (iterator->getRecord(layer.Out(), BmDb::kForWrite) != Brim::eOk) break;
        BmDbObjectId id = layer->objectId();
        if (purgeable.count(id) && !mapped.count(id)) {
          std::wstring name = layer->name();
          if (layer->erase(true) == Brim::eOk) erasedNames.insert(bmutFoldName(name.c_str()));
        }
        CheckStatus(layer.Close());
      }
    }
  }
  // Every record of an erased layer's name goes.
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    POSITION at = pos;
    auto* record = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (!erasedNames.count(bmutFoldName(record->m_name))) continue;
    m_sourceLayers.RemoveAt(at);  // the record stays in the pool until the state ends
  }
  if (!erasedNames.empty()) m_sourceIndex.Build(m_sourceLayers);
  m_purgeableAtStart.removeAll();
}
