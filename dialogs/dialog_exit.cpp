// dialog_exit.cpp - leaving the main dialog without translating (Cancel and
// the close box), and its help.
#include <cwchar>

#include "brimlo/afx_win.h"
#include "brimlo/bm_ed.h"
#include "dialogs/control_ids.h"
#include "dialogs/stratmap.h"
#include "engine/preparation.h"
#include "entry/resource_access.h"

namespace {

constexpr UINT kHelpTopic = 3;
constexpr std::size_t kTopicChars = 260;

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
  wchar_t topic[kTopicChars];
  CString text = LoadResourceString(kHelpTopic);
  std::wcsncpy(topic, text, kTopicChars - 1);
  topic[kTopicChars - 1] = L'\0';
  return bmedHelp(nullptr, topic, 0);
}
