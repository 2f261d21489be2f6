// preparation.cpp - layer "0" made current before a translation, layers
// unreferenced at start, and erasing emptied layers and unused linetypes.
#include "engine/preparation.h"

#include <memory>
#include <vector>

#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"
#include "model/id_set.h"
#include "model/prefetch.h"

namespace {

using LayerTableHolder = CObjectHolder<BmDbLayerTable>;

/// The records of the table among ids, in table order. Ids mostly come in
/// that order already (the translation reads its sources so): then one walk
/// beside them finds the records, and only ids out of order need a set.
std::vector<BmDbObjectId> ListedInTableOrder(const BmDbSymbolTable* table, const BmDbObjectIdArray& ids, bool& walked) {
  std::vector<BmDbObjectId> listed;
  for (bool ordered : {true, false}) {
    std::unique_ptr<BmDbSymbolTableIterator> iterator = NewRecordIterator(table);
    walked = iterator != nullptr;
    if (!walked) return listed;
    listed.clear();
    CIdSet set;
    if (!ordered) set = IdSetOf(ids);
    std::int32_t next = 0;  // of ids, when they are in order
    for (; !iterator->done(); iterator->step()) {
      BmDbObjectId id;
      if (iterator->getRecordId(id) != Brim::eOk) break;
      if (ordered ? next < ids.length() && ids[next] == id : set.count(id) > 0) {
        listed.push_back(id);
        ++next;
      }
    }
    if (!ordered || next == ids.length()) break;
  }
  return listed;
}

/// Erases the records of a table whose ids are listed, in table order; a
/// record that cannot be opened ends the walk. The number erased, or -1
/// when the table cannot be walked at all.
int EraseListed(const BmDbSymbolTable* table, const BmDbObjectIdArray& ids) {
  // The records to erase first, so that each can be loaded some steps ahead
  // of its erasing.
  bool walked = false;
  const std::vector<BmDbObjectId> listed = ListedInTableOrder(table, ids, walked);
  if (!walked) return -1;
  int erased = 0;
  for (std::size_t at = 0; at < listed.size(); ++at) {
    if (at + kPrefetchDistance < listed.size()) bmdbPrefetchObject(listed[at + kPrefetchDistance]);
    // Erased without an opening of its own: undo then keeps only that the
    // record was live, not a copy of it.
    bool opened = false;
    Brim::ErrorStatus es = bmdbEraseObject(listed[at], &opened);
    if (!opened) break;
    CheckStatus(es);
    if (es == Brim::eOk) ++erased;
  }
  return erased;
}

}  // namespace

void MakeLayerZeroCurrent(BmDbObjectId& layerZeroId, BmDbObjectId& previousClayer) {
  BmDbDatabase* db = WorkingDatabase();
  layerZeroId = BmDbObjectId();
  previousClayer = db->clayer();
  {
    LayerTableHolder table;
    CheckStatus(db->getSymbolTable(table.Out(), BmDb::kForRead));
    if (!table) return;
    CheckStatus(table->getAt(L"0", layerZeroId));
    CheckStatus(table.Close());
  }
  if (layerZeroId.isNull() || layerZeroId == previousClayer) return;
  {
    LayerTableHolder table;
    CheckStatus(db->getSymbolTable(table.Out(), BmDb::kForWrite));
    if (!table) return;
    BmDbObjectId id;
    CheckStatus(table->getAt(L"0", id));
    CObjectHolder<BmDbLayerTableRecord> zero;
    CheckStatus(bmdbOpenObject(zero.Out(), id, BmDb::kForWrite));
    if (zero) {
      (void)zero->setIsFrozen(false);
      (void)zero->setIsOff(false);
      CheckStatus(zero.Close());
    }
    CheckStatus(table.Close());
  }
  (void)db->setClayer(layerZeroId);
}

void CollectPurgeableLayers(BmDbObjectIdArray& ids) {
  ids.removeAll();
  BmDbDatabase* db = WorkingDatabase();
  if (db->isPartiallyOpened()) return;
  LayerTableHolder table;
  if (db->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return;
  std::unique_ptr<BmDbSymbolTableIterator> iterator = NewRecordIterator(table.Get());
  if (!iterator) return;
  for (; !iterator->done(); iterator->step()) {
    BmDbObjectId id;
    if (iterator->getRecordId(id) == Brim::eOk) ids.append(id);
  }
  (void)db->purge(ids);
}

int EraseLayers(BmDbObjectIdArray& ids) {
  BmDbObjectId layerZero, restore;
  MakeLayerZeroCurrent(layerZero, restore);
  BmDbDatabase* db = WorkingDatabase();
  int erased = 0;
  if (!ids.isEmpty()) {
    LayerTableHolder table;
    if (db->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return 0;
    erased = EraseListed(table.Get(), ids);
    if (erased < 0) return 0;
  }
  // The layer current on entry comes back unless it has just been erased.
  if (!ids.contains(restore)) (void)db->setClayer(restore);
  ids.removeAll();
  return erased;
}

void EraseUnusedLinetypes(BmDbObjectIdArray& ids) {
  BmDbDatabase* db = WorkingDatabase();
  if (db->isPartiallyOpened() || ids.isEmpty()) return;
  (void)db->purge(ids);
  if (ids.isEmpty()) return;
  CObjectHolder<BmDbLinetypeTable> table;
  if (db->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return;
  (void)EraseListed(table.Get(), ids);
}
