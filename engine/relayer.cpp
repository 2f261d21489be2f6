// relayer.cpp - moving the objects of mapped source layers to their target
// layers: layouts with attributes and viewport freeze lists, and blocks.
#include <memory>

#include "brimlo/bm_db_dictionary.h"
#include "brimlo/bm_db_symbol_table.h"
#include "dialogs/stratmap.h"
#include "engine/layer_index.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"
#include "model/id_set.h"

/// Keeps a layer index on the dialog for the length of one walk, or of the
/// walks of an outer scope: walks one after the other share one index.
class CLayerIndexScope {
 public:
  explicit CLayerIndexScope(CStratmap& dialog) : m_dialog(dialog), m_owner(!dialog.m_layerIndex) {
    if (m_owner) m_dialog.m_layerIndex = std::make_unique<CLayerIndex>(dialog.m_sourceIndex, WorkingDatabase());
  }
  ~CLayerIndexScope() {
    if (m_owner) m_dialog.m_layerIndex.reset();
  }
  CLayerIndexScope(const CLayerIndexScope&) = delete;
  CLayerIndexScope& operator=(const CLayerIndexScope&) = delete;

 private:
  CStratmap& m_dialog;
  bool m_owner;
};

namespace {

/// A second cursor some entities ahead of a walk over a block, which starts
/// loading the layer record and index slot of each entity before the walk
/// gets there: on drawings with many layers those are cache misses. With
/// few layers they stay in the cache and the cursor would only cost time.
class CLookAhead {
 public:
  CLookAhead(BmDbBlockTableRecord* block, const CLayerIndex* index) : m_index(index) {
    BmDbBlockTableRecordIterator* raw = nullptr;
    if (!m_index || !m_index->WorthPrefetching() || block->newIterator(raw) != Brim::eOk) return;
    m_cursor.reset(raw);
    for (int i = 0; i < kDistance && !m_cursor->done(); ++i) m_cursor->step(true, false);
  }
  void Step() {
    if (!m_cursor || m_cursor->done()) return;
    BmDbObjectId id;
    // A block's cursor yields only entities.
    if (m_cursor->getEntityId(id) == Brim::eOk) m_index->Prefetch(id);
    m_cursor->step(true, false);
  }

 private:
  static constexpr int kDistance = 8;
  const CLayerIndex* m_index;
  std::unique_ptr<BmDbBlockTableRecordIterator> m_cursor;
};

/// Relayers the attributes and the sequence end of a block reference that is
/// open for reading; false when the walk must end.
bool RelayerAttributes(CStratmap& dialog, CObjectHolder<BmDbEntity>& entity) {
  auto* reference = static_cast<BmDbBlockReference*>(entity.Get());
  CObjectHolder<BmDbBlockTableRecord> block;
  if (bmdbOpenObject(block.Out(), reference->blockTableRecord(), BmDb::kForRead) != Brim::eOk) return false;
  if (block->hasAttributeDefinitions()) {
    std::unique_ptr<BmDbObjectIterator> attributes(reference->attributeIterator());
    for (; !attributes->done(); attributes->step()) {
      CObjectHolder<BmDbAttribute> attribute;
      if (bmdbOpenObject(attribute.Out(), attributes->objectId(), BmDb::kForRead) != Brim::eOk ||
          !dialog.RelayerIfMapped(attribute.Get()))
        return false;
      CheckStatus(attribute.Close());
    }
    CObjectHolder<BmDbSequenceEnd> end;
    if (reference->openSequenceEnd(end.Out(), BmDb::kForRead) == Brim::eOk) {
      (void)dialog.RelayerIfMapped(end.Get());
      CheckStatus(end.Close());
    }
  }
  CheckStatus(block.Close());
  return true;
}

/// Relayers every entity of one layout's block; false when the walk must end.
/// An entity is opened for writing only when it has something to change: its
/// layer is mapped, or it is a viewport whose freeze list may name one.
bool RelayerLayoutBlock(CStratmap& dialog, BmDbBlockTableRecord* block) {
  BmDbBlockTableRecordIterator* raw = nullptr;
  if (block->newIterator(raw) != Brim::eOk) return false;
  std::unique_ptr<BmDbBlockTableRecordIterator> iterator(raw);
  CLookAhead ahead(block, dialog.LayerIndex());
  for (; !iterator->done(); iterator->step(), ahead.Step()) {
    CObjectHolder<BmDbEntity> entity;
    if (iterator->getEntity(entity.Out(), BmDb::kForRead) != Brim::eOk) return false;
    auto* viewport = entity->isA() == BmDbViewport::desc() ? static_cast<BmDbViewport*>(entity.Get()) : nullptr;
    if (viewport && viewport->number() == 1) viewport = nullptr;
    if (viewport) {
      if (entity->upgradeOpen() != Brim::eOk) return false;
      dialog.RelayerEntity(entity.Get());
      dialog.PruneViewportFreezeList(viewport);
    } else if (!dialog.RelayerIfMapped(entity.Get())) {
      return false;
    }
    (void)entity->downgradeOpen();
    if (entity->isA() == BmDbBlockReference::desc() && dialog.m_transBlocks && !RelayerAttributes(dialog, entity))
      return false;
    CheckStatus(entity.Close());
  }
  return true;
}

}  // namespace

CLayerIndex::CAnswer CStratmap::MappedLayerOf(const BmDbEntity* entity) {
  if (m_layerIndex) return m_layerIndex->Find(entity);
  const CLyrRcd* mapped = m_sourceIndex.FirstMapped(entity->layer().c_str());
  if (!mapped) return {};
  return {mapped->m_target, mapped->m_destinationId};
}

bool CStratmap::RelayerIfMapped(BmDbEntity* entity) {
  // One lookup serves both the test and the move.
  const CLayerIndex::CAnswer answer = MappedLayerOf(entity);
  if (!answer.m_target) return true;
  if (entity->upgradeOpen() != Brim::eOk) return false;
  MoveToTarget(entity, answer);
  return true;
}

void CStratmap::RelayerEntity(BmDbEntity* entity) {
  const CLayerIndex::CAnswer answer = MappedLayerOf(entity);
  if (answer.m_target) MoveToTarget(entity, answer);
}

void CStratmap::MoveToTarget(BmDbEntity* entity, const CLayerIndex::CAnswer& answer) {
  // The target's layer by the id noted when it was applied, rather than by
  // name; counted as moved only when the host took it.
  const Brim::ErrorStatus moved = answer.m_destination.isNull() ? entity->setLayer(answer.m_target->m_name, true)
                                                                : entity->setLayer(answer.m_destination, true);
  if (moved == Brim::eOk) ++m_counts.m_objectsMoved;
  if (m_colorBylayer) (void)entity->setColorIndex(256, true);
  if (m_ltypeBylayer)
    (void)entity->setLinetype(m_layerIndex ? m_layerIndex->ByLayerLinetype() : entity->database()->byLayerLinetype(),
                              true);
  if (m_transparencyBylayer) {
    BmCmTransparency byLayer;
    byLayer.setMethod(BmCmTransparency::kByLayer);
    (void)entity->setTransparency(byLayer, true);
  }
}

void CStratmap::PruneViewportFreezeList(BmDbViewport* viewport) {
  BmDbObjectIdArray frozen(0, 8);
  if (viewport->getFrozenLayerList(frozen) != Brim::eOk || frozen.isEmpty()) return;
  // The first occurrence of each mapped source layer goes.
  CIdSet mapped;
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    auto* record = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (record->m_mapped) mapped.insert(record->m_layerId);
  }
  BmDbObjectIdArray kept(0, 8);
  for (std::int32_t i = 0; i < frozen.length(); ++i)
    if (!mapped.erase(frozen[i])) kept.append(frozen[i]);
  if (kept.length() == frozen.length()) return;
  (void)viewport->thawAllLayersInViewport();
  if (viewport->number() != 1) (void)viewport->freezeLayersInViewport(kept);
}

void CStratmap::RelayerObjects() {
  // The mappings do not change between the walks.
  CLayerIndexScope index(*this);
  RelayerLayouts();
  if (m_transBlocks) RelayerBlocks();
}

void CStratmap::RelayerLayouts() {
  CLayerIndexScope index(*this);
  CObjectHolder<BmDbDictionary> layouts;
  CheckStatus(WorkingDatabase()->getLayoutDictionary(layouts.Out(), BmDb::kForRead));
  if (!layouts) return;
  std::unique_ptr<BmDbDictionaryIterator> entries(layouts->newIterator());
  for (; !entries->done(); entries->next()) {
    CObjectHolder<BmDbLayout> layout;
    if (bmdbOpenObject(layout.Out(), entries->objectId(), BmDb::kForRead) != Brim::eOk) continue;
    CObjectHolder<BmDbBlockTableRecord> block;
    if (bmdbOpenObject(block.Out(), layout->getBlockTableRecordId(), BmDb::kForRead) != Brim::eOk) continue;
    if (!RelayerLayoutBlock(*this, block.Get())) return;
    CheckStatus(layout.Close());
    (void)block.Close();
  }
  CheckStatus(layouts.Close());
}

void CStratmap::RelayerBlocks() {
  CLayerIndexScope index(*this);
  CObjectHolder<BmDbBlockTable> table;
  if (WorkingDatabase()->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return;
  std::unique_ptr<BmDbSymbolTableIterator> blocks = NewRecordIterator(table.Get());
  if (!blocks) return;
  for (; !blocks->done(); blocks->step()) {
    CObjectHolder<BmDbBlockTableRecord> block;
    if (blocks->getRecord(block.Out(), BmDb::kForWrite) != Brim::eOk) return;
    if (block->isLayout() || block->isDependent() || block->isFromExternalReference() ||
        block->isFromOverlayReference()) {
      CheckStatus(block.Close());
      continue;
    }
    {
      CObjectHolder<BmDbBlockBegin> begin;
      if (block->openBlockBegin(begin.Out(), BmDb::kForWrite) == Brim::eOk) {
        RelayerEntity(begin.Get());
        (void)begin.Close();
      }
      CObjectHolder<BmDbBlockEnd> end;
      if (block->openBlockEnd(end.Out(), BmDb::kForWrite) == Brim::eOk) {
        RelayerEntity(end.Get());
        (void)end.Close();
      }
    }
    BmDbBlockTableRecordIterator* rawEntities = nullptr;
    if (block->newIterator(rawEntities) != Brim::eOk) {
      CheckStatus(block.Close());
      return;
    }
    std::unique_ptr<BmDbBlockTableRecordIterator> entities(rawEntities);
    for (; !entities->done(); entities->step()) {
      CObjectHolder<BmDbEntity> entity;
      if (entities->getEntity(entity.Out(), BmDb::kForWrite) != Brim::eOk) return;
      RelayerEntity(entity.Get());
      CheckStatus(entity.Close());
    }
    CheckStatus(block.Close());
  }
}
