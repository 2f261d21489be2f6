// layer_index.cpp - the per-walk index from an entity's layer to its mapped
// source record.
#include "engine/layer_index.h"

#include <cstdint>

namespace {

/// Slots for count layers at a load of at most four fifths.
std::size_t CapacityFor(std::size_t count) {
  std::size_t capacity = 64;
  while (capacity * 4 < count * 5) capacity *= 2;
  return capacity;
}

}  // namespace

CLayerIndex::CLayerIndex(const CNameIndex& sources)
    : m_sources(sources), m_layers(CapacityFor(sources.Size())), m_answers(m_layers.size()) {
  // Each source layer answers for its name, found without folding a name
  // per layer during the walk.
  sources.ForEachName([this](const CNameIndex::CEntry& entry, CLyrRcd* mapped) {
    Insert(entry.m_first->m_layerId.object_(), mapped);
    for (const CLyrRcd* other : entry.m_more) Insert(other->m_layerId.object_(), mapped);
  });
}

std::size_t CLayerIndex::SlotOf(const void* layer) const {
  // Fibonacci hashing of the address; linear probing from there.
  const std::size_t mask = m_layers.size() - 1;
  std::size_t at =
      static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(layer) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
  while (m_layers[at] && m_layers[at] != layer) at = (at + 1) & mask;
  return at;
}

void CLayerIndex::Grow() {
  std::vector<const void*> layers(m_layers.size() * 2);
  std::vector<CAnswer> answers(layers.size());
  layers.swap(m_layers);
  answers.swap(m_answers);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (!layers[i]) continue;
    const std::size_t at = SlotOf(layers[i]);
    m_layers[at] = layers[i];
    m_answers[at] = answers[i];
  }
}

void CLayerIndex::Insert(const void* layer, CLyrRcd* record) {
  if (!layer) return;
  if ((m_used + 1) * 5 > m_layers.size() * 4) Grow();
  const std::size_t at = SlotOf(layer);
  if (!m_layers[at]) {
    m_layers[at] = layer;
    ++m_used;
  }
  m_answers[at] = {record, record ? record->m_destinationId : BmDbObjectId()};
}

const CLayerIndex::CAnswer& CLayerIndex::Find(const BmDbEntity* entity) {
  const void* layer = entity->layerId().object_();
  if (!layer) {
    CLyrRcd* record = m_sources.FirstMapped(entity->layer().c_str());
    m_unindexed = {record, record ? record->m_destinationId : BmDbObjectId()};
    return m_unindexed;
  }
  std::size_t at = SlotOf(layer);
  if (!m_layers[at]) {
    // A layer no source record stands for (one the translation made).
    Insert(layer, m_sources.FirstMapped(entity->layer().c_str()));
    at = SlotOf(layer);
  }
  return m_answers[at];
}
