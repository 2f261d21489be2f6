// bm_ui_plot_style_combo_box.h - the plot-style box: the plot-style names of
// the working drawing (named mode), or the one colour-dependent entry.
#pragma once

#include "brimlo/kv_ui_combo_box.h"

class CBmUiPlotStyleNamesComboBox : public CBmUiComboBox {
 public:
  ~CBmUiPlotStyleNamesComboBox() override;

  /// Offer "Other..." (for names outside the drawing); the host has no
  /// plot-style tables to choose from, so choosing it keeps the selection.
  void SetUseOther(bool use) { useOther_ = use; }
  /// Offer "Normal" even when the drawing's dictionary lacks it.
  int m_useNormal = 1;
  /// Offer an empty entry for "no plot style".
  int m_useNone = 1;

  /// Fills the box: BYLAYER, BYBLOCK, Normal, None as switched on, the
  /// names of the working drawing's plot-style dictionary in its order, and
  /// Other. In colour-dependent mode: the colour-dependent entry only.
  void AddItems();
  /// The colour-dependent entry alone, selected, and the box disabled.
  void SetColorDependentMode();
  /// Plot-style names again (refilling after colour-dependent mode), enabled.
  void SetNamedMode();
  BOOL IsColorDependentMode() const { return colorDependent_; }
  /// Adds a name (before Other) with its item data; the index.
  int AddItemToList(LPCWSTR name, DWORD_PTR data);

  BOOL OnSelChangeReflect();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  int OtherEntry() const;

  bool useOther_ = true;
  bool colorDependent_ = false;
  int lastIndex_ = CB_ERR;
};
