// id_set.h - object ids as a hash set, for membership tests that must not
// scan an id array once per layer.
#pragma once

#include <unordered_set>

#include "brimlo/bm_db_object_id.h"
#include "brimlo/bm_db_object_id_array.h"

using CIdSet = std::unordered_set<BmDbObjectId>;

inline CIdSet IdSetOf(const BmDbObjectIdArray& ids) {
  CIdSet set;
  set.reserve(static_cast<std::size_t>(ids.length()));
  for (std::int32_t i = 0; i < ids.length(); ++i) set.insert(ids[i]);
  return set;
}
