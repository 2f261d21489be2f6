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
/// entity costs one lookup by id: in an open-addressed table, whose one probe
/// is one memory access even with a million layers.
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
  struct CSlot {
    const void* m_layer = nullptr;  ///< null: the slot is free
    CAnswer m_answer;
  };
  CSlot& SlotOf(const void* layer);
  void Insert(const void* layer, CLyrRcd* record);

  const CNameIndex& m_sources;
  std::vector<CSlot> m_slots;
  std::size_t m_used = 0;
  CAnswer m_unindexed;  ///< the answer for an entity without a layer record
};
