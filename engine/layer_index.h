// layer_index.h - finds the mapped source record of an entity's layer in
// constant time during one walk over the drawing's objects.
#pragma once

#include <cstddef>
#include <vector>

#include "brimlo/bm_db_entity.h"
#include "model/name_index.h"

/// The answer for each layer is the first mapped record, in list order, whose
/// name equals the layer's name ignoring case. Answers are kept per layer
/// record, found for the source layers when the index is made, so that each
/// entity costs one lookup by id: in an open-addressed table whose keys lie
/// in an array of their own, small enough to stay in the processor's cache
/// for tens of thousands of layers.
class CLayerIndex {
 public:
  explicit CLayerIndex(const CNameIndex& sources);

  /// The mapped record of a layer, with the id its target layer had when the
  /// index was made (kept here, so that moving an entity reads no record).
  struct CAnswer {
    CLyrRcd* m_record = nullptr;  ///< null when the layer is not mapped
    BmDbObjectId m_destination;
  };
  /// The answer for the entity's layer.
  const CAnswer& Find(const BmDbEntity* entity);

 private:
  /// The slot of the layer, or the free slot where it would go.
  std::size_t SlotOf(const void* layer) const;
  void Insert(const void* layer, CLyrRcd* record);
  void Grow();

  const CNameIndex& m_sources;
  std::vector<const void*> m_layers;  ///< null: the slot is free
  std::vector<CAnswer> m_answers;     ///< the answer of each slot
  std::size_t m_used = 0;
  CAnswer m_unindexed;  ///< the answer for an entity without a layer record
};
