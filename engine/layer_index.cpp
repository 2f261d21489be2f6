// layer_index.cpp - the per-walk index from an entity's layer to its mapped
// source record.
#include "engine/layer_index.h"

#include <cstdint>

namespace {

std::size_t CapacityFor(std::size_t count) {
  std::size_t capacity = 64;
  while (capacity < 2 * count) capacity *= 2;
  return capacity;
}

}  // namespace

CLayerIndex::CLayerIndex(const CNameIndex& sources) : m_sources(sources), m_slots(CapacityFor(sources.Size())) {
  // Each source layer answers for its name, found without folding a name
  // per layer during the walk.
  sources.ForEachName([this](const CNameIndex::CEntry& entry, CLyrRcd* mapped) {
    Insert(entry.m_first->m_layerId.object_(), mapped);
    for (const CLyrRcd* other : entry.m_more) Insert(other->m_layerId.object_(), mapped);
  });
}

CLayerIndex::CSlot& CLayerIndex::SlotOf(const void* layer) {
  // Fibonacci hashing of the address; linear probing from there.
  const std::size_t mask = m_slots.size() - 1;
  std::size_t at =
      static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(layer) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
  while (m_slots[at].m_layer && m_slots[at].m_layer != layer) at = (at + 1) & mask;
  return m_slots[at];
}

void CLayerIndex::Insert(const void* layer, CLyrRcd* record) {
  if (!layer) return;
  if (2 * (m_used + 1) > m_slots.size()) {
    std::vector<CSlot> old(m_slots.size() * 2);
    old.swap(m_slots);
    m_used = 0;
    for (const CSlot& slot : old)
      if (slot.m_layer) Insert(slot.m_layer, slot.m_answer.m_record);
  }
  CSlot& slot = SlotOf(layer);
  if (!slot.m_layer) {
    slot.m_layer = layer;
    ++m_used;
  }
  slot.m_answer = {record, record ? record->m_destinationId : BmDbObjectId()};
}

const CLayerIndex::CAnswer& CLayerIndex::Find(const BmDbEntity* entity) {
  const void* layer = entity->layerId().object_();
  if (!layer) {
    CLyrRcd* record = m_sources.FirstMapped(entity->layer().c_str());
    m_unindexed = {record, record ? record->m_destinationId : BmDbObjectId()};
    return m_unindexed;
  }
  if (CSlot& slot = SlotOf(layer); slot.m_layer) return slot.m_answer;
  // A layer no source record stands for (one the translation made).
  Insert(layer, m_sources.FirstMapped(entity->layer().c_str()));
  return SlotOf(layer).m_answer;
}
