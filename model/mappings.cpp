// mappings.cpp - mapping source records to targets by hand, by equal names
// and by pattern rules, and removing mappings.
#include <cstdint>
#include <string>

#include "brimlo/bm_ut_text.h"
#include "dialogs/stratmap.h"

namespace {

CLyrRcd* RecordAt(const CObList& list, POSITION& pos) {
  return static_cast<CLyrRcd*>(const_cast<CObject*>(list.GetNext(pos)));
}

}  // namespace

void CStratmap::MapLayers(const CObList& sources, CLyrRcd* target) {
  for (POSITION pos = sources.GetHeadPosition(); pos;) {
    CLyrRcd* source = RecordAt(sources, pos);
    if (source->m_mapped) continue;
    source->m_target = target;
    source->m_mapped = true;
  }
}

void CStratmap::MapSameNames(CObList& mapped) {
  if (m_targetLayers.IsEmpty()) return;
  for (POSITION t = m_targetLayers.GetHeadPosition(); t;) {
    CLyrRcd* target = RecordAt(m_targetLayers, t);
    CLyrRcd* source =
        m_sourceIndex.FindNamed(target->m_name, [](const CLyrRcd* r) { return !r->m_isDependent && !r->m_mapped; });
    if (!source) continue;
    source->m_target = target;
    source->m_mapped = true;
    mapped.AddTail(source);
  }
  m_mapSameAvailable = false;
}

void CStratmap::UnmapLayer(BmDbObjectId layerId) {
  const CNameIndex targets(m_targetLayers);
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    CLyrRcd* record = RecordAt(m_sourceLayers, pos);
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

bool CStratmap::AddPatternRule(const CString& pattern, CLyrRcd* target) {
  // Keyed by the target's address and the folded pattern.
  std::wstring key = std::to_wstring(reinterpret_cast<std::uintptr_t>(target)) + L"|" + bmutFoldName(pattern);
  if (!m_patternKeys.insert(std::move(key)).second) return false;
  m_patternRules.push_back({pattern, target});
  return true;
}

void CStratmap::AdoptPatternRules(const std::vector<CPatternRule>& rules, CObList& mapped) {
  for (const CPatternRule& rule : rules) (void)AddPatternRule(rule.m_pattern, rule.m_target);
  MapByPatterns(rules, m_sourceLayers, mapped);
}
