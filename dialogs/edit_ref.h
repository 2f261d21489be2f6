// edit_ref.h - CEditRef, the dialog in which a new target layer is made or
// the properties of a mapping's target layer are changed.
#pragma once

#include <cstdint>

#include "brimlo/afx_collections.h"
#include "brimlo/afx_string.h"
#include "brimlo/bm_cm_color.h"
#include "brimlo/bm_cm_transparency.h"
#include "brimlo/bm_ui.h"

/// The caller sets the values before DoModal and reads them after IDOK; the
/// dialog changes nothing of the model itself.
class CEditRef : public CBmUiDialog {
 public:
  CEditRef();
  ~CEditRef() override;
  CEditRef(const CEditRef&) = delete;
  CEditRef& operator=(const CEditRef&) = delete;

  bool m_isNew = false;
  /// The drawing's plot styles are colour-dependent: no plot-style name is
  /// shown or taken.
  bool m_colorDependentPlotStyles = false;
  CString m_name;
  CString m_linetype;
  CString m_plotStyle;
  /// New mode: the target layers' names, which a new name must not repeat.
  CStringList m_existingNames;
  BmCmColor m_color;
  /// Hundredths of a millimetre; -3 is the default line weight.
  std::int32_t m_lineWeight = -3;
  BmCmTransparency m_transparency;

  CBmUiSymbolEdit m_nameEdit;
  CBmUiTrueColorComboBox m_colorCombo;
  CBmUiSymbolComboBox m_linetypeCombo;
  CBmUiLineWeightComboBox m_lineWeightCombo;
  CBmUiPlotStyleNamesComboBox m_plotStyleCombo;
  CBmUiNumericComboBox m_transparencyCombo;

  /// The linetypes of the working drawing that a layer may take.
  void FillLinetypes();

  BOOL OnInitDialog() override;
  int ShowHelpTopic() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  /// Takes the values only when the name and the transparency are usable.
  void OnOK() override;

  DECLARE_MESSAGE_MAP()

 private:
  void FillPlotStyles();
  void FillTransparencies();
  /// The focus on the name box with its whole text selected.
  void FocusName();
};
