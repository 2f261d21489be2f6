// layer_index.h - finds the mapped source record of an entity's layer in
// constant time during one walk over the drawing's objects.
#pragma once

#include <unordered_map>

#include "brimlo/afx_collections.h"
#include "brimlo/bm_db_entity.h"
#include "model/layer_record.h"

/// The answer for each layer is the first mapped record, in list order, whose
/// name equals the layer's name ignoring case. Answers are kept per layer
/// record, so each layer costs one scan of the list and each entity one lookup.
class CLayerIndex {
 public:
  explicit CLayerIndex(const CObList& sourceLayers) : m_sourceLayers(sourceLayers) {}

  /// The mapped record of the entity's layer; null when that layer is not mapped.
  CLyrRcd* Find(const BmDbEntity* entity);

  /// The same answer by a scan of the list, for a name.
  static CLyrRcd* Scan(const CObList& sourceLayers, const wchar_t* layerName);

 private:
  const CObList& m_sourceLayers;
  std::unordered_map<BmDbObjectId, CLyrRcd*> m_byLayer;
};
