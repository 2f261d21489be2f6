// update_targets.cpp - the first step of a translation: every mapped target
// layer created or updated once, and each source's target layer id noted.
#include "brimlo/bm_db_symbol_table.h"
#include "dialogs/stratmap.h"
#include "engine/target_layers.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"

void CStratmap::UpdateTargetLayers() {
  BmDbDatabase* db = WorkingDatabase();
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    auto* source = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (!source->m_mapped) continue;
    CLyrRcd* target = source->m_target;
    if (!target->m_applied) {
      ApplyLayerRecord(this, target, nullptr, db);
      target->m_applied = true;
    }
    if (source->m_destinationId.isNull()) {
      CObjectHolder<BmDbLayerTable> table;
      if (db->getSymbolTable(table.Out(), BmDb::kForWrite) != Brim::eOk) return;
      CheckStatus(table->getAt(target->m_name, source->m_destinationId));
      CheckStatus(table.Close());
    }
  }
}
