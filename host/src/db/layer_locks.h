// layer_locks.h - whether a store may have a locked layer, so that writing an
// entity need not read its layer's record to learn that it is not locked.
#pragma once

namespace brimlo::db {

class Store;

/// Called wherever a layer record's flags may gain the lock bit (set by a
/// setter, read from a file, put back by undo); unlocking needs no call.
void lock_may_have_been_set();

/// False only when no layer record of the store is locked. After a lock may
/// have been set it counts the locked layers again at once when at least as
/// many questions as the store has layers came since the last count;
/// otherwise it answers true until that many more have been asked, then
/// counts. A drawing of many layers translated entity by entity then reads
/// its layer records once, not once per entity, and no sequence of locks and
/// writes costs more than reading the record at every write.
bool layers_may_be_locked(const Store& store);

}  // namespace brimlo::db
