// bm_ui_line_weight_combo_box.h - the line-weight box: BYLAYER, BYBLOCK,
// Default and the 24 standard weights, shown in the units of LWUNITS.
#pragma once

#include <cstdint>

#include "brimlo/kv_ui_combo_box.h"

class CBmUiLineWeightComboBox : public CBmUiComboBox {
 public:
  ~CBmUiLineWeightComboBox() override;
  /// Offer the Default entry (weight -3); off until set.
  void SetUseDefault(bool use) { useDefault_ = use; }
  /// Fills the box: BYLAYER, BYBLOCK, Default as switched on, then the
  /// standard weights ascending.
  void AddItems();
  /// The index of weight's entry; CB_ERR when the box has none.
  int FindItemByLineWeight(std::int32_t weight) const;
  /// The weight of the selected entry; -3 (Default) with none selected.
  std::int32_t GetCurrentItemLineWeight() const;
  /// Selects weight's entry; FALSE when there is none.
  BOOL SetCurrentItemLineWeight(std::int32_t weight);

 private:
  bool useDefault_ = false;
};
