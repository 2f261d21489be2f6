// translate.cpp - Translate: asks about unsaved mappings, runs the
// translation, erases the source layers it emptied, says what was done and
// closes the dialog.
#include "brimlo/afx_win.h"
#include "brimlo/bm_ui.h"
#include "dialogs/control_ids.h"
#include "dialogs/stratmap.h"
#include "dialogs/task_question.h"
#include "engine/preparation.h"

namespace {

constexpr int kSaveFirst = 1001;
constexpr int kTranslateWithoutSaving = 1002;
constexpr UINT kChangesNotSavedText = 50;

/// The question about unsaved mappings: save first, translate without
/// saving, or IDCANCEL to stay in the dialog.
int AskAboutUnsavedMappings(CWnd* owner) {
  bool box = false;
  int answer =
      AskTaskQuestion(owner, L"BmStratmap.ChangesNotSaved", kChangesNotSavedText, MB_YESNOCANCEL | MB_ICONWARNING, box);
  if (!box) return answer;
  return answer == IDYES ? kSaveFirst : answer == IDNO ? kTranslateWithoutSaving : IDCANCEL;
}

}  // namespace

void CStratmap::OnOK() {
  const bool translate = AnyMapped(m_sourceLayers);
  if (translate && !m_mappingsSaved) {
    int answer = AskAboutUnsavedMappings(this);
    if (answer == IDCANCEL) return;
    // Mappings that were to be saved first and were not stay in the dialog.
    if (answer == kSaveFirst && !SaveMappings()) {
      if (!m_saveFailure.IsEmpty()) ShowStratmapMessage(this, m_saveFailure.Trim(L'\n'), MB_OK | MB_ICONERROR);
      return;
    }
  }
  {
    CWaitCursor wait;
    if (translate) {
      UpdateTargetLayers();
      RelayerObjects();
      if (m_writeLog) WriteLog();
    }
    EraseTranslatedSources();
    EraseUnusedLinetypes(m_importedLinetypes);
    RestoreLayerStates();
  }
  RecordTranslation();
  ShowStratmapMessage(this, ReportTranslation().Trim(L'\n'), MB_OK | MB_ICONINFORMATION);
  SaveColumnSizes(IDC_MAP_LIST);
  CBmUiDialog::OnOK();
}
