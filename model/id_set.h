// id_set.h - object ids as a hash set, for membership tests that must not
// scan an id array once per layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "brimlo/bm_db_object_id.h"
#include "brimlo/bm_db_object_id_array.h"

/// A set of ids in one open-addressed array of their objects' addresses:
/// making it allocates nothing per id, and a lookup reads one slot.
class CIdSet {
 public:
  void reserve(std::size_t count);
  /// True when the id was not in the set yet.
  bool insert(BmDbObjectId id);
  std::size_t count(BmDbObjectId id) const;
  /// The number of ids erased: 1 or 0.
  std::size_t erase(BmDbObjectId id);
  std::size_t size() const { return m_used + (m_hasNull ? 1 : 0); }

 private:
  /// The slot of the object, or the free slot where it would go.
  std::size_t SlotOf(const void* object) const;
  void Rehash(std::size_t capacity);

  std::vector<const void*> m_slots;  ///< null: free
  std::size_t m_used = 0;
  unsigned m_shift = 64;  ///< 64 less the bits of a slot number
  bool m_hasNull = false;
};

inline CIdSet IdSetOf(const BmDbObjectIdArray& ids) {
  CIdSet set;
  set.reserve(static_cast<std::size_t>(ids.length()));
  for (std::int32_t i = 0; i < ids.length(); ++i) set.insert(ids[i]);
  return set;
}
