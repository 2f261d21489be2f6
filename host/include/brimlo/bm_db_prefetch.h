// bm_db_prefetch.h - hints for walks over very many objects: each starts
// loading into the cache what a later open of an object will read, so that a
// walk can prepare some steps ahead and its cache misses overlap. They open
// nothing and change nothing; a null id is ignored.
#pragma once

#include "brimlo/bm_db_object_id.h"

/// The object's own first bytes.
void bmdbPrefetchObject(BmDbObjectId id);
/// The name of a symbol table record; best some steps after its record's hint.
void bmdbPrefetchRecordName(BmDbObjectId id);
/// The layer an entity stands on, read without opening the entity, for a walk
/// that prepares ahead; null when the id names no entity.
BmDbObjectId bmdbPeekLayerId(BmDbObjectId entity);
