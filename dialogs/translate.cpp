// translate.cpp - Translate: asks about unsaved mappings, runs the
// translation, erases the source layers it emptied and closes the dialog.
#include "brimlo/afx_win.h"
#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_ui.h"
#include "dialogs/control_ids.h"
#include "dialogs/stratmap.h"
#include "engine/preparation.h"
#include "engine/working_drawing.h"
#include "entry/utility.h"

namespace {

constexpr int kSaveFirst = 1001;

}  // namespace

void CStratmap::OnOK() {
  if (AnyMapped(m_sourceLayers)) {
    if (!m_mappingsSaved) {
      KvTaskDialog question;
      if (!question.LoadFromFile(BM_TASK_DIALOGS_FILE, L"BmStratmap.ChangesNotSaved")) return;
      int answer = question.ShowDialog(this);
      if (answer == IDCANCEL) return;
      if (answer == kSaveFirst) SaveMappings();
    }
    CWaitCursor wait;
    UpdateTargetLayers();
    RelayerLayouts();
    if (m_transBlocks) RelayerBlocks();
    if (m_writeLog) WriteLog();
  }
  if (!m_partiallyOpened) EraseTranslatedSources();
  EraseUnusedLinetypes(m_importedLinetypes);
  RestoreLayerStates();
  SaveColumnSizes(IDC_MAP_LIST);
  CBmUiDialog::OnOK();
}

// A mapped source is left alone when it is the definition-points layer or
// when a target of its name was applied: then it is the standard layer itself.
void CStratmap::EraseTranslatedSources() {
  BmDbDatabase* db = WorkingDatabase();
  CObjectHolder<BmDbLayerTable> table;
  if (db->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return;
  const wchar_t* defPoints = bmdbGetReservedString(BmDb::kDefPoints);
  BmDbObjectIdArray candidates(0, 8);
  for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
    auto* source = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
    if (source->m_name.CompareNoCase(defPoints) == 0) continue;
    BmDbObjectId id;
    if (table->getAt(source->m_name, id) != Brim::eOk) continue;
    if (!source->m_mapped) continue;
    const CLyrRcd* sameNamed = FindRecordNamed(m_targetLayers, source->m_name);
    if (sameNamed && sameNamed->m_applied) continue;
    candidates.append(id);
  }
  // Erasing makes layer "0" current, which needs the table closed.
  CheckStatus(table.Close());
  (void)db->purge(candidates);
  if (!candidates.isEmpty()) EraseLayers(candidates);
}
