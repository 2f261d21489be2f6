// layer_index.h - finds the mapped source record of an entity's layer in
// constant time during one walk over the drawing's objects.
#pragma once

#include <unordered_map>

#include "brimlo/bm_db_entity.h"
#include "model/name_index.h"

/// The answer for each layer is the first mapped record, in list order, whose
/// name equals the layer's name ignoring case. Answers are kept per layer
/// record, so each layer costs one lookup by name and each entity one by id.
class CLayerIndex {
 public:
  explicit CLayerIndex(const CNameIndex& sources) : m_sources(sources) {}

  /// The mapped record of the entity's layer; null when that layer is not mapped.
  CLyrRcd* Find(const BmDbEntity* entity);

 private:
  const CNameIndex& m_sources;
  std::unordered_map<BmDbObjectId, CLyrRcd*> m_byLayer;
};
