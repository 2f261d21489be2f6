// options.h - COptions, the settings dialog: one check box per translation
// setting.
#pragma once

#include "brimlo/afx_controls.h"
#include "brimlo/bm_ui.h"

/// The caller fills the copies before DoModal and reads them after IDOK.
class COptions : public CBmUiDialog {
 public:
  COptions();
  ~COptions() override;
  COptions(const COptions&) = delete;
  COptions& operator=(const COptions&) = delete;

  unsigned int m_colorBylayer = 0;
  unsigned int m_ltypeBylayer = 0;
  unsigned int m_transparencyBylayer = 0;
  unsigned int m_transBlocks = 0;
  unsigned int m_writeLog = 0;
  unsigned int m_viewLayers = 0;

  CButton m_writeLogCheck;
  CButton m_ltypeBylayerCheck;
  CButton m_transparencyBylayerCheck;
  CButton m_colorBylayerCheck;
  CButton m_transBlocksCheck;
  CButton m_viewLayersCheck;

  BOOL OnInitDialog() override;
  int ShowHelpTopic() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  /// Reads the check boxes into the copies.
  void OnOK() override;
  /// The copies keep the values the caller gave.
  void OnCancel() override;

  DECLARE_MESSAGE_MAP()
};
