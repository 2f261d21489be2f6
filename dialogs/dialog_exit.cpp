// dialog_exit.cpp - leaving the main dialog without translating (Cancel and
// the close box), and its help.
#include "brimlo/afx_win.h"
#include "dialogs/control_ids.h"
#include "dialogs/dialog_help.h"
#include "dialogs/stratmap.h"
#include "engine/preparation.h"

namespace {

constexpr UINT kHelpTopic = 3;

}  // namespace

void CStratmap::EndCleanUp() {
  EraseUnusedLinetypes(m_importedLinetypes);
  RestoreLayerStates();
  SaveColumnSizes(IDC_MAP_LIST);
}

// Unsaved mappings are given up without asking.
void CStratmap::OnCancel() {
  EndCleanUp();
  CBmUiDialog::OnCancel();
}

// The default processing ends the dialog through OnCancel, so the clean-up
// runs twice; each of its steps finds nothing more to do the second time.
void CStratmap::OnClose() {
  EndCleanUp();
  Default();
}

int CStratmap::ShowHelpTopic() {
  return ShowStratmapHelp(kHelpTopic);
}
