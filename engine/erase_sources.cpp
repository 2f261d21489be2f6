// erase_sources.cpp - after a translation, erasing the mapped source layers
// that it emptied: one rule for the dialog and the scripted translation.
#include <cwchar>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_symbol_table.h"
#include "dialogs/stratmap.h"
#include "engine/preparation.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"
#include "model/prefetch.h"

// A mapped source is left alone when it is the definition-points layer or
// when a target of its name was applied: then it is the standard layer itself,
// whichever source was mapped to that target.
void CStratmap::EraseTranslatedSources() {
  if (m_partiallyOpened) return;
  BmDbDatabase* db = WorkingDatabase();
  CObjectHolder<BmDbLayerTable> table;
  if (db->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return;
  const wchar_t* defPoints = bmdbGetReservedString(BmDb::kDefPoints);
  const int defPointsLength = static_cast<int>(std::wcslen(defPoints));
  const CNameIndex targets(m_targetLayers);
  BmDbObjectIdArray candidates(0, 8);
  // The layers of sources some steps ahead start loading, so that asking
  // tens of thousands of them whether they are erased overlaps their misses.
  POSITION ahead = m_sourceLayers.GetHeadPosition();
  for (std::size_t k = 0; ahead && k < kPrefetchDistance; ++k) m_sourceLayers.GetNext(ahead);
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    if (ahead) bmdbPrefetchObject(static_cast<CLyrRcd*>(m_sourceLayers.GetNext(ahead))->m_layerId);
    auto* source = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
    // The record's own layer, unless the translation erased it meanwhile.
    const BmDbObjectId id = source->m_layerId;
    if (!source->m_mapped || id.isNull() || id.isErased()) continue;
    if (source->m_name.GetLength() == defPointsLength && source->m_name.CompareNoCase(defPoints) == 0) continue;
    const CLyrRcd* sameNamed = targets.First(source->m_name);
    if (sameNamed && sameNamed->m_applied) continue;
    candidates.append(id);
  }
  // Erasing makes layer "0" current, which needs the table closed.
  CheckStatus(table.Close());
  (void)db->purge(candidates);
  if (!candidates.isEmpty()) m_counts.m_layersErased += EraseLayers(candidates);
}
