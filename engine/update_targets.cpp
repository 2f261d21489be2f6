// update_targets.cpp - the first step of a translation: every mapped target
// layer created or updated once, and each source's target layer id noted.
#include <unordered_map>
#include <unordered_set>

#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_ed.h"
#include "dialogs/stratmap.h"
#include "engine/target_layers.h"
#include "engine/working_drawing.h"
#include "entry/resource_access.h"
#include "entry/utility.h"

namespace {

constexpr UINT kTargetRefused = 47;

}  // namespace

void CStratmap::UpdateTargetLayers() {
  BmDbDatabase* db = WorkingDatabase();
  // Targets the host refused: said once each, and their sources stay as they are.
  std::unordered_set<const CLyrRcd*> refused;
  std::unordered_map<const CLyrRcd*, BmDbObjectId> destinations;
  m_counts.m_layersMapped = 0;
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    auto* source = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (!source->m_mapped) continue;
    CLyrRcd* target = source->m_target;
    if (!target->m_applied && !refused.count(target)) {
      Brim::ErrorStatus es = ApplyLayerRecord(this, target, nullptr, db);
      if (es == Brim::eOk) {
        target->m_applied = true;
      } else {
        refused.insert(target);
        bmutPrintf(LoadResourceString(kTargetRefused), target->m_name.GetString(), brimErrorStatusText(es));
      }
    }
    // Not applied now means refused, now or for an earlier source.
    if (!target->m_applied) {
      source->m_mapped = false;
      source->m_target = nullptr;
      continue;
    }
    if (source->m_destinationId.isNull()) {
      // Looked up once per target, for all of its sources.
      BmDbObjectId& destination = destinations[target];
      if (destination.isNull()) {
        CObjectHolder<BmDbLayerTable> table;
        if (db->getSymbolTable(table.Out(), BmDb::kForWrite) != Brim::eOk) return;
        CheckStatus(table->getAt(target->m_name, destination));
        CheckStatus(table.Close());
      }
      source->m_destinationId = destination;
    }
    ++m_counts.m_layersMapped;
  }
}
