// save_mappings.cpp - CStratmap::SaveMappings: the mapped target layers, each
// with the names of its sources and its patterns, written where the user
// chooses: as a drawing, or as a table of rows when the name ends in .csv.
#include <unordered_map>

#include "brimlo/bm_ed.h"
#include "dialogs/stratmap.h"
#include "engine/working_drawing.h"
#include "entry/resource_access.h"
#include "files/file_bytes.h"
#include "files/table_csv.h"
#include "files/table_drawing.h"

namespace {

constexpr UINT kSaveTitle = 30;
constexpr UINT kFileNotWritten = 44;

/// The path chosen in the host's file dialog; false when none was chosen.
bool AskForMappingFile(CString& path) {
  wchar_t found[MAX_PATH];
  const wchar_t* filter = bmedFindFile(L"BmStd.bmx", found, MAX_PATH) == RTNORM ? L"dws;dwg;csv" : L"dwg;csv";
  CString title = LoadResourceString(kSaveTitle);
  resbuf* result = nullptr;
  int rc = bmedGetFileNavDialog(title, nullptr, filter, L"BmStratmapFindFile", 1, &result);
  bool chosen = rc == RTNORM && result && result->restype == RTSTR && result->resval.rstring;
  if (chosen) path = result->resval.rstring;
  bmutRelRb(result);
  return chosen;
}

/// The table's entry of each target, appended as targets first come.
class CTableBuilder {
 public:
  explicit CTableBuilder(CMappingTable& table) : m_table(table) {}
  CTableEntry& EntryOf(CLyrRcd* target) {
    auto [at, added] = m_index.try_emplace(target, m_table.size());
    if (added) m_table.emplace_back().m_target = target;
    return m_table[at->second];
  }

 private:
  CMappingTable& m_table;
  std::unordered_map<const CLyrRcd*, std::size_t> m_index;
};

}  // namespace

CMappingTable CStratmap::BuildMappingTable() const {
  CMappingTable table;
  CTableBuilder builder(table);
  for (const CPatternRule& rule : m_patternRules) (void)builder.EntryOf(rule.m_target);
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    auto* source = static_cast<const CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (source->m_mapped) builder.EntryOf(source->m_target).m_sources.push_back(source->m_name);
  }
  for (const CPatternRule& rule : m_patternRules) builder.EntryOf(rule.m_target).m_sources.push_back(rule.m_pattern);
  return table;
}

bool CStratmap::SaveMappings() {
  m_saveFailure.Empty();
  CString path;
  if (!AskForMappingFile(path)) return false;
  m_standardsFile = path;

  const CMappingTable table = BuildMappingTable();
  bool saved = false;
  if (IsMappingTablePath(path)) {
    CString reason;
    saved = ReplaceFileBytes(path, FormatCsvTable(table), reason);
    if (!saved) {
      m_saveFailure.Format(LoadResourceString(kFileNotWritten).GetString(), path.GetString(), reason.GetString());
      bmutPrintf(L"%s", m_saveFailure.GetString());
    }
  } else {
    saved = WriteDrawingTable(table, path, WorkingDatabase(), m_colorDependentPlotStyles, m_saveFailure);
  }
  // Names left out or an unwritten file leave the mappings unsaved.
  m_mappingsSaved = saved;
  if (m_mappingsSaved) UpdateControls();
  return m_mappingsSaved;
}
