// mappings.cpp - mapping source records to targets by hand and by equal
// names, and removing mappings.
#include "dialogs/stratmap.h"

namespace {

// pos must not be null on entry; it moves on to the next record. A const list still yields records
// that callers may change.
CLyrRcd* RecordAt(const CObList& list, POSITION& pos) {
  return static_cast<CLyrRcd*>(const_cast<CObject*>(list.GetNext(pos)));
}

}  // namespace

void CStratmap::MapLayers(const CObList& sources, CLyrRcd* target) {
  for (POSITION pos = sources.GetHeadPosition(); pos;) {
    CLyrRcd* source = RecordAt(sources, pos);
    // A source already mapped keeps its target until it is unmapped.
    if (source->m_mapped) continue;
    source->m_target = target;
    source->m_mapped = true;
  }
}

void CStratmap::MapSameNames(CObList& mapped) {
  if (m_targetLayers.IsEmpty()) return;
  for (POSITION t = m_targetLayers.GetHeadPosition(); t;) {
    CLyrRcd* target = RecordAt(m_targetLayers, t);
    // One source per target: if Wall and WALL are both free, a target named wall takes only the
    // first of them in list order.
    CLyrRcd* source =
        m_sourceIndex.FindNamed(target->m_name, [](const CLyrRcd* r) { return !r->m_isDependent && !r->m_mapped; });
    if (!source) continue;
    source->m_target = target;
    source->m_mapped = true;
    mapped.AddTail(source);
  }
  // Cleared even when nothing matched; UnmapLayer sets it again for a name found among the
  // targets.
  m_mapSameAvailable = false;
}

void CStratmap::UnmapLayer(BmDbObjectId layerId) {
  const CNameIndex targets(m_targetLayers);
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    CLyrRcd* record = RecordAt(m_sourceLayers, pos);
    // A null id unmaps every record; another id ends the walk at its first match.
    if (!layerId.isNull() && record->m_layerId != layerId) continue;
    if (!m_mapSameAvailable && targets.First(record->m_name)) m_mapSameAvailable = true;
    record->m_mapped = false;
    record->m_target = nullptr;
    if (m_viewLayers) HideIfShown(record);
    m_mappingsSaved = false;
    if (!layerId.isNull()) break;
  }
  ApplyLayerChangesToDisplay();
}
