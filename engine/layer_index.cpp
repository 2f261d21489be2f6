// layer_index.cpp - the per-walk index from an entity's layer to its mapped
// source record.
#include "engine/layer_index.h"

CLyrRcd* CLayerIndex::Find(const BmDbEntity* entity) {
  BmDbObjectId layer = entity->layerId();
  if (layer.isNull()) return m_sources.FirstMapped(entity->layer().c_str());
  auto [it, inserted] = m_byLayer.try_emplace(layer, nullptr);
  if (inserted) it->second = m_sources.FirstMapped(entity->layer().c_str());
  return it->second;
}
