// load_table.cpp - CStratmap::LoadMappingTable: a mapping table's target
// layers join the target list and its source names and patterns map the
// drawing's layers, as the layers of a standards file do.
#include <vector>

#include "dialogs/stratmap.h"
#include "files/standard_layers.h"
#include "files/table_csv.h"

bool CStratmap::LoadMappingTable(const CString& path, CObList& mapped) {
  CMappingTable table;
  if (!ReadCsvTable(path, table)) return false;
  CNameIndex targets(m_targetLayers);
  std::vector<CPatternRule> rules;
  CSavedNames saved;
  for (CTableEntry& entry : table) {
    // A target loaded before keeps its properties, as with standards files.
    CLyrRcd* target = targets.First(entry.m_target->m_name);
    if (!target) {
      CheckTableLinetype(path, entry);
      target = entry.m_owned.release();
      m_targetLayers.AddTail(target);
      targets.Add(target);
    }
    saved.Add(entry.m_sources, target, rules);
  }
  saved.Map(m_sourceIndex, mapped);
  AdoptPatternRules(rules, mapped);
  return true;
}
