// layer_index.cpp - the per-walk index from an entity's layer to its mapped
// source record.
#include "engine/layer_index.h"

CLyrRcd* CLayerIndex::Scan(const CObList& sourceLayers, const wchar_t* layerName) {
  for (POSITION pos = sourceLayers.GetHeadPosition(); pos;) {
    auto* record = static_cast<CLyrRcd*>(const_cast<CObject*>(sourceLayers.GetNext(pos)));
    if (record->m_mapped && record->m_name.CompareNoCase(layerName) == 0) return record;
  }
  return nullptr;
}

CLyrRcd* CLayerIndex::Find(const BmDbEntity* entity) {
  BmDbObjectId layer = entity->layerId();
  if (layer.isNull()) return Scan(m_sourceLayers, entity->layer().c_str());
  auto [it, inserted] = m_byLayer.try_emplace(layer, nullptr);
  if (inserted) it->second = Scan(m_sourceLayers, entity->layer().c_str());
  return it->second;
}
