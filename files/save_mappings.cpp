// save_mappings.cpp - CStratmap::SaveMappings: a new drawing holding the
// mapped target layers, each with the names of its sources, written where
// the user chooses.
#include <memory>
#include <vector>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_ed.h"
#include "dialogs/stratmap.h"
#include "engine/target_layers.h"
#include "engine/working_drawing.h"
#include "entry/resource_access.h"
#include "files/mapping_app.h"

namespace {

constexpr UINT kAppNotRegistered = 29;
constexpr UINT kSaveTitle = 30;
constexpr UINT kNamesLeftOut = 43;
constexpr UINT kFileNotWritten = 44;
constexpr int kMappingFileVersion = BmDb::kDHL_1032;

/// The names of one target layer that its saved-mapping list could not take.
struct CLeftOutNames {
  const CLyrRcd* target;
  int count;
  Brim::ErrorStatus status;
};

void NoteLeftOut(std::vector<CLeftOutNames>& leftOut, const CLyrRcd* target, Brim::ErrorStatus es) {
  for (CLeftOutNames& entry : leftOut) {
    if (entry.target == target) {
      ++entry.count;
      return;
    }
  }
  leftOut.push_back({target, 1, es});
}

/// The path chosen in the host's file dialog; false when none was chosen.
bool AskForMappingFile(CString& path) {
  wchar_t found[MAX_PATH];
  const wchar_t* filter = bmedFindFile(L"BmStd.bmx", found, MAX_PATH) == RTNORM ? L"dws;dwg" : L"dwg";
  CString title = LoadResourceString(kSaveTitle);
  resbuf* result = nullptr;
  int rc = bmedGetFileNavDialog(title, nullptr, filter, L"BmStratmapFindFile", 1, &result);
  bool chosen = rc == RTNORM && result && result->restype == RTSTR && result->resval.rstring;
  if (chosen) path = result->resval.rstring;
  bmutRelRb(result);
  return chosen;
}

}  // namespace

bool CStratmap::SaveMappings() {
  m_saveFailure.Empty();
  CString path;
  if (!AskForMappingFile(path)) return false;
  m_standardsFile = path;

  auto database = std::make_unique<BmDbDatabase>(true, true);
  if (!RegisterMappingApp(database.get())) {
    m_saveFailure = LoadResourceString(kAppNotRegistered);
    bmutPrintf(m_saveFailure);
    return false;
  }

  std::vector<CLeftOutNames> leftOut;
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    auto* source = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (!source->m_mapped) continue;
    ApplyLayerRecord(this, source->m_target, WorkingDatabase(), database.get());
    Brim::ErrorStatus es = Brim::eOk;
    if (!AddSavedMapping(source->m_target->m_name, source->m_name, database.get(), &es))
      NoteLeftOut(leftOut, source->m_target, es);
  }
  for (const CLeftOutNames& entry : leftOut) {
    CString line;
    line.Format(LoadResourceString(kNamesLeftOut).GetString(), entry.count, entry.target->m_name.GetString(),
                m_standardsFile.GetString(), brimErrorStatusText(entry.status));
    bmutPrintf(L"%s", line.GetString());
    m_saveFailure += line;
  }

  Brim::ErrorStatus es = database->saveAs(m_standardsFile, true, kMappingFileVersion, nullptr);
  if (es != Brim::eOk) {
    CString line;
    line.Format(LoadResourceString(kFileNotWritten).GetString(), m_standardsFile.GetString(), brimErrorStatusText(es));
    bmutPrintf(L"%s", line.GetString());
    m_saveFailure += line;
  }

  // Names left out or an unwritten file leave the mappings unsaved.
  m_mappingsSaved = es == Brim::eOk && leftOut.empty();
  if (m_mappingsSaved) UpdateControls();
  return m_mappingsSaved;
}
