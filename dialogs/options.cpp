// options.cpp - the settings dialog.
#include "dialogs/options.h"

#include "brimlo/afx_win.h"
#include "dialogs/control_ids.h"
#include "dialogs/dialog_help.h"

namespace {

// Moves six settings between plain unsigned copies and check boxes. The caller fills the copies,
// OnInitDialog puts them into the boxes, and OnOK reads the boxes back before the base class ends
// the dialog. The button members work only once DoDataExchange has bound them to their controls.
constexpr UINT kSettingsTemplate = 103;
constexpr UINT kHelpTopic = 4;

}  // namespace

BEGIN_MESSAGE_MAP(COptions, CBmUiDialog)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_COMMAND(ID_HELP, &COptions::ShowHelpTopic)
END_MESSAGE_MAP()

COptions::COptions() : CBmUiDialog(kSettingsTemplate, nullptr, nullptr) {}

COptions::~COptions() = default;

// Binds the button members but transfers no values, so a data exchange while the dialog is open
// does not touch the copies.
void COptions::DoDataExchange(CDataExchange* pDX) {
  CBmUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_WRITE_LOG, m_writeLogCheck);
  DDX_Control(pDX, IDC_LTYPE_BYLAYER, m_ltypeBylayerCheck);
  DDX_Control(pDX, IDC_TRANSPARENCY_BYLAYER, m_transparencyBylayerCheck);
  DDX_Control(pDX, IDC_COLOR_BYLAYER, m_colorBylayerCheck);
  DDX_Control(pDX, IDC_TRANS_BLOCKS, m_transBlocksCheck);
  DDX_Control(pDX, IDC_VIEW_LAYERS, m_viewLayersCheck);
}

BOOL COptions::OnInitDialog() {
  SetDialogName(L"BmStratmap:Settings");
  // The base call runs the data exchange that attaches the buttons; a SetCheck placed before it
  // would have no window to act on.
  CBmUiDialog::OnInitDialog();

  UseStratmapContextHelp(*this);

  // A stored value other than 0 and 1 checks its box as it is.
  m_transBlocksCheck.SetCheck(static_cast<int>(m_transBlocks));
  m_colorBylayerCheck.SetCheck(static_cast<int>(m_colorBylayer));
  m_ltypeBylayerCheck.SetCheck(static_cast<int>(m_ltypeBylayer));
  m_transparencyBylayerCheck.SetCheck(static_cast<int>(m_transparencyBylayer));
  m_writeLogCheck.SetCheck(static_cast<int>(m_writeLog));
  m_viewLayersCheck.SetCheck(static_cast<int>(m_viewLayers));
  return TRUE;
}

void COptions::OnOK() {
  m_colorBylayer = static_cast<unsigned int>(m_colorBylayerCheck.GetCheck());
  m_ltypeBylayer = static_cast<unsigned int>(m_ltypeBylayerCheck.GetCheck());
  m_transparencyBylayer = static_cast<unsigned int>(m_transparencyBylayerCheck.GetCheck());
  m_transBlocks = static_cast<unsigned int>(m_transBlocksCheck.GetCheck());
  m_writeLog = static_cast<unsigned int>(m_writeLogCheck.GetCheck());
  m_viewLayers = static_cast<unsigned int>(m_viewLayersCheck.GetCheck());
  // Ends the dialog with IDOK, on which OnSettings takes over the copies, so they must be complete
  // by now.
  CBmUiDialog::OnOK();
}

void COptions::OnCancel() { CBmUiDialog::OnCancel(); }

int COptions::ShowHelpTopic() {
  return ShowStratmapHelp(kHelpTopic);
}
