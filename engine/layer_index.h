// layer_index.h - finds the mapped source record of an entity's layer in
// constant time during one walk over the drawing's objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brimlo/bm_db_entity.h"
#include "model/name_index.h"

/// The answer for each layer is the first mapped record, in list order, whose
/// name equals the layer's name ignoring case. Answers are kept per layer
/// record, found for the source layers when the index is made, so that each
/// entity costs one lookup by id, which reads one slot of eight bytes: the
/// layer as a 32-bit offset from the lowest source layer's address and the
/// number of its answer. The answers differ only by target layer, so they
/// are few; the slots of tens of thousands of layers stay in the processor's
/// cache.
class CLayerIndex {
 public:
  CLayerIndex(const CNameIndex& sources, BmDbDatabase* db);

  /// What moving an entity of a layer needs (kept here, so that moving an
  /// entity reads no record).
  struct CAnswer {
    const CLyrRcd* m_target = nullptr;  ///< null when the layer is not mapped
    BmDbObjectId m_destination;         ///< the target's layer when the index was made
  };
  /// The answer for the entity's layer.
  CAnswer Find(const BmDbEntity* entity);
  /// The drawing's ByLayer linetype, looked up once per walk.
  BmDbObjectId ByLayerLinetype() const { return m_byLayerLinetype; }

 private:
  struct CSlot {
    std::uint32_t m_key = 0;     ///< the layer's offset number; 0: the slot is free
    std::uint32_t m_answer = 0;  ///< 0: not mapped
  };
  /// The layer's offset number, or 0 when it has none (it lies outside the
  /// range of the source layers); those layers are kept in m_others.
  std::uint32_t KeyOf(const void* layer) const;
  /// The slot of the key, or the free slot where it would go.
  std::size_t SlotOf(std::uint32_t key) const;
  void Insert(const void* layer, const CLyrRcd* mapped);
  std::uint32_t AnswerNumber(const CLyrRcd* mapped);
  void Grow();

  const CNameIndex& m_sources;
  std::uintptr_t m_base = 0;  ///< the lowest source layer's address
  unsigned m_align = 0;       ///< the low bits every offset from m_base leaves zero
  std::vector<CSlot> m_slots;
  std::size_t m_used = 0;
  unsigned m_shift = 64;  ///< 64 less the bits of a slot number
  std::unordered_map<const void*, std::uint32_t> m_others;  ///< answers of layers without an offset number
  std::vector<CAnswer> m_answers;  ///< distinct answers; the first is "not mapped"
  std::map<std::pair<const CLyrRcd*, const void*>, std::uint32_t> m_numbers;  ///< of each answer by target and layer
  BmDbObjectId m_byLayerLinetype;
};
