// line_weight_combo_box.cpp - CBmUiLineWeightComboBox. Entries carry their
// weight as item data; texts follow LWUNITS when the box is filled.
#include "brimlo/bm_db_line_weight.h"
#include "brimlo/bm_ui_line_weight_combo_box.h"
#include "dialog_library/line_weight_items.h"
#include "editor/host_services.h"

// Fills the box with the optional special weights followed by the standard ones, and translates
// between weights and list positions. Each entry's item data holds its weight, so lookups compare
// numbers and do not depend on the displayed unit. AddItems must run before a weight can be found
// or selected.
CBmUiLineWeightComboBox::~CBmUiLineWeightComboBox() = default;

void CBmUiLineWeightComboBox::AddItems() {
  ResetContent();
  brimlo::editor::HostServices* host = brimlo::editor::host_services();
  // Without a host the texts are in millimetres.
  int lwunits = host ? host->line_weight_units() : 1;
  std::vector<std::int32_t> weights;
  if (useByLayer_) weights.push_back(BmDb::kLnWtByLayer);
  if (useByBlock_) weights.push_back(BmDb::kLnWtByBlock);
  if (useDefault_) weights.push_back(BmDb::kLnWtByLwDefault);
  for (std::int32_t w : brimlo::uilib::standard_line_weights()) weights.push_back(w);
  for (std::int32_t w : weights) {
    int index = AddString(brimlo::uilib::line_weight_text(w, lwunits).c_str());
    // Going through uint32_t avoids sign extension in a 64-bit item: -1 is stored as 0xFFFFFFFF,
    // and the readers' casts turn it back into -1.
    if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(w)));
  }
}

int CBmUiLineWeightComboBox::FindItemByLineWeight(std::int32_t weight) const {
  if (!m_hWnd) return CB_ERR;
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (static_cast<std::int32_t>(static_cast<std::uint32_t>(GetItemData(i))) == weight) return i;
  return CB_ERR;
}

std::int32_t CBmUiLineWeightComboBox::GetCurrentItemLineWeight() const {
  int index = m_hWnd ? GetCurSel() : CB_ERR;
  if (index == CB_ERR) return BmDb::kLnWtByLwDefault;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetItemData(index)));
}

BOOL CBmUiLineWeightComboBox::SetCurrentItemLineWeight(std::int32_t weight) {
  // The lookup also covers a missing window, for which it returns CB_ERR, so SetCurSel is not
  // reached.
  int index = FindItemByLineWeight(weight);
  if (index == CB_ERR) return FALSE;
  SetCurSel(index);
  return TRUE;
}
