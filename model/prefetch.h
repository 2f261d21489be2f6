// prefetch.h - starting to load the records a walk over tens of thousands of
// layers reaches some steps later, so that their cache misses overlap.
#pragma once

#include <cstddef>
#include <vector>

#include "brimlo/bm_db_object_id.h"
#include "brimlo/bm_db_prefetch.h"

/// How far ahead a walk over records starts loading: the record itself at
/// twice the distance, then the name it points to, which needs the record.
constexpr std::size_t kPrefetchDistance = 4;

/// Starts loading what walking to ids[at] will read: the record at
/// at + 2 * kPrefetchDistance and the name of the one at at + kPrefetchDistance.
inline void PrefetchRecordsAhead(const std::vector<BmDbObjectId>& ids, std::size_t at) {
  if (at + 2 * kPrefetchDistance < ids.size()) bmdbPrefetchObject(ids[at + 2 * kPrefetchDistance]);
  if (at + kPrefetchDistance < ids.size()) bmdbPrefetchRecordName(ids[at + kPrefetchDistance]);
}
