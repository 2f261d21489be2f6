// prefetch.cpp - cache hints for walks over very many objects.
#include "brimlo/bm_db_prefetch.h"

#include "brimlo/bm_db_entity.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "db/access.h"

using brimlo::db::Access;

void bmdbPrefetchObject(BmDbObjectId id) {
  // The open's checks and the common values lie within the first lines.
  if (const auto* bytes = reinterpret_cast<const char*>(Access::object(id)))
    for (int line = 0; line < 4; ++line) __builtin_prefetch(bytes + 64 * line);
}

void bmdbPrefetchRecordName(BmDbObjectId id) {
  if (const auto* record = BmDbSymbolTableRecord::cast(Access::object(id))) __builtin_prefetch(record->name().data());
}

BmDbObjectId bmdbPeekLayerId(BmDbObjectId entity) {
  const auto* e = BmDbEntity::cast(Access::object(entity));
  return e ? e->layerId() : BmDbObjectId();
}
