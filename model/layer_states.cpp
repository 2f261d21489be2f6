// layer_states.cpp - putting back the current layer and the frozen, off and
// locked states that the layers had when the state was created.
#include <memory>
#include <utility>

#include "brimlo/bm_db_prefetch.h"
#include "brimlo/bm_db_symbol_table.h"
#include "dialogs/stratmap.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"

namespace {

/// The first records of the two layers, in one pass over the list.
std::pair<const CLyrRcd*, const CLyrRcd*> FindByLayerIds(const CObList& records, BmDbObjectId first,
                                                         BmDbObjectId second) {
  const CLyrRcd* found[2] = {nullptr, nullptr};
  for (POSITION pos = records.GetHeadPosition(); pos && !(found[0] && found[1]);) {
    const auto* record = static_cast<const CLyrRcd*>(records.GetNext(pos));
    if (!found[0] && record->m_layerId == first) found[0] = record;
    if (!found[1] && record->m_layerId == second) found[1] = record;
  }
  return {found[0], found[1]};
}

}  // namespace

void CStratmap::RestoreLayerStates() {
  BmDbDatabase* db = WorkingDatabase();
  const auto [previous, zero] = FindByLayerIds(m_sourceLayers, m_previousClayer, m_layerZeroId);
  if (!previous) {
    // The old current layer is gone; layer "0" takes its place and keeps the
    // lock state its own record holds.
    m_previousClayer = m_layerZeroId;
    m_previousClayerName = L"0";
  }
  const CLyrRcd* lockSource = previous ? previous : zero;
  {
    CObjectHolder<BmDbLayerTable> table;
    if (db->getSymbolTable(table.Out(), BmDb::kForWrite) != Brim::eOk) return;
    BmDbObjectId id;
    if (table->getAt(m_previousClayerName, id) == Brim::eOk) {
      CObjectHolder<BmDbLayerTableRecord> layer;
      if (bmdbOpenObject(layer.Out(), id, BmDb::kForWrite) != Brim::eOk) return;
      (void)layer->setIsFrozen(previous ? previous->m_isFrozen : false);
      (void)layer->setIsOff(previous ? previous->m_isOff : false);
      if (lockSource) (void)layer->setIsLocked(lockSource->m_isLocked);
      CheckStatus(layer.Close());
    }
    CheckStatus(table.Close());
  }
  // Refused when the translation erased that layer; "0" then stays current.
  if (!m_previousClayer.isNull()) (void)db->setClayer(m_previousClayer);

  CObjectHolder<BmDbLayerTable> table;
  if (db->getSymbolTable(table.Out(), BmDb::kForWrite) != Brim::eOk) return;
  // The layer some records on starts loading: with tens of thousands of
  // layers their cache misses then overlap.
  constexpr int kAhead = 8;
  POSITION ahead = m_sourceLayers.GetHeadPosition();
  for (int i = 0; i < kAhead && ahead; ++i) bmdbPrefetchObject(static_cast<CLyrRcd*>(m_sourceLayers.GetNext(ahead))->m_layerId);
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    if (ahead) bmdbPrefetchObject(static_cast<CLyrRcd*>(m_sourceLayers.GetNext(ahead))->m_layerId);
    auto* record = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
    // Each record's own layer, skipped when the translation erased it; opened
    // for writing only when one of its states differs from the record's.
    const BmDbObjectId id = record->m_layerId;
    if (id.isNull() || id.isErased() || id == m_previousClayer) continue;
    CObjectHolder<BmDbLayerTableRecord> layer;
    if (bmdbOpenObject(layer.Out(), id, BmDb::kForRead) != Brim::eOk) break;
    if (layer->isFrozen() != record->m_isFrozen || layer->isLocked() != record->m_isLocked ||
        layer->isOff() != record->m_isOff) {
      if (layer->upgradeOpen() != Brim::eOk) break;
      (void)layer->setIsFrozen(record->m_isFrozen);
      (void)layer->setIsLocked(record->m_isLocked);
      (void)layer->setIsOff(record->m_isOff);
    }
    CheckStatus(layer.Close());
  }
  CheckStatus(table.Close());
}
