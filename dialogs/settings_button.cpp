// settings_button.cpp - the main dialog's settings button: the settings
// dialog, the settings stored on OK, and the preview brought in line.
#include "brimlo/afx_gdi.h"
#include "brimlo/afx_win.h"
#include "dialogs/list_records.h"
#include "dialogs/options.h"
#include "dialogs/stratmap.h"

namespace {

/// The settings as the dialog and the store name them, in the order they are stored.
struct SettingCopy {
  const wchar_t* name;
  unsigned int CStratmap::*setting;
  unsigned int COptions::*copy;
};
constexpr SettingCopy kSettings[] = {
    {L"ColorBylayer", &CStratmap::m_colorBylayer, &COptions::m_colorBylayer},
    {L"LtypeBylayer", &CStratmap::m_ltypeBylayer, &COptions::m_ltypeBylayer},
    {L"TransparencyBylayer", &CStratmap::m_transparencyBylayer, &COptions::m_transparencyBylayer},
    {L"TransBlocks", &CStratmap::m_transBlocks, &COptions::m_transBlocks},
    {L"WriteLog", &CStratmap::m_writeLog, &COptions::m_writeLog},
    {L"ViewLayers", &CStratmap::m_viewLayers, &COptions::m_viewLayers},
};

}  // namespace

void CStratmap::OnSettings() {
  COptions options;
  for (const SettingCopy& s : kSettings) options.*s.copy = this->*s.setting;
  if (options.DoModal() == IDOK) {
    for (const SettingCopy& s : kSettings) this->*s.setting = options.*s.copy;
    for (const SettingCopy& s : kSettings) (void)SetDialogData(s.name, this->*s.setting);
  }

  // Also after Cancel: the preview follows ViewLayers as it stands now.
  CWaitCursor wait;
  if (m_viewLayers) {
    // With the preview on, the layers selected or focused in the From list
    // are shown and its other layers hidden; layers it does not list keep their state.
    for (int i = 0; i < m_listFrom.GetItemCount(); ++i) {
      CLyrRcd* record = RecordOfItem(m_listFrom, i);
      if (!record) continue;
      if (m_listFrom.GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED) != 0)
        ShowIfHidden(record);
      else
        HideIfShown(record);
    }
    m_listFrom.SetFocus();
  } else {
    for (POSITION pos = m_sourceLayers.GetHeadPosition(); pos;) {
      auto* record = static_cast<CLyrRcd*>(m_sourceLayers.GetNext(pos));
      ShowIfHidden(record);
    }
  }
  ApplyLayerChangesToDisplay();
}
