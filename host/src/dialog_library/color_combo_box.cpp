// color_combo_box.cpp - CBmUiTrueColorComboBox. Entries carry their colour as
// item data (color_items.h); recently used colours sit between the standard
// colours and "Select Colour...".
#include "brimlo/bm_ui_color_combo_box.h"
#include "dialog_library/color_items.h"
#include "editor/host_services.h"
#include "editor/ui_driver.h"

using brimlo::uilib::kChooseColorData;

// clang-format off
BEGIN_MESSAGE_MAP(CBmUiTrueColorComboBox, CBmUiComboBox)
  ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CBmUiTrueColorComboBox::OnSelChangeReflect)
END_MESSAGE_MAP()
// clang-format on

CBmUiTrueColorComboBox::~CBmUiTrueColorComboBox() = default;

namespace {

// Fills a combo box with colours stored as packed item data, and turns the selection back into a
// colour. One entry is no colour but opens the colour dialog, so last_ remembers the latest real
// colour to report or return to while that entry is selected. A colour from the dialog or from
// SetCurrentItemColor passes through AddColorToMRU, which updates the shared recent list and
// rebuilds the entries before the colour is selected.
void add_entry(CComboBox& box, const BmCmColor& color) {
  int index = box.AddString(brimlo::uilib::color_item_text(color).c_str());
  if (index >= 0) box.SetItemData(index, brimlo::uilib::pack_color(color));
}

}  // namespace

void CBmUiTrueColorComboBox::AddItems() {
  ResetContent();
  if (useByLayer_) add_entry(*this, BmCmColor(BmCm::kByLayer));
  if (useByBlock_) add_entry(*this, BmCmColor(BmCm::kByBlock));
  for (const BmCmColor& c : brimlo::uilib::standard_colors()) add_entry(*this, c);
  for (const BmCmColor& c : brimlo::uilib::recent_colors()) add_entry(*this, c);
  int choose = AddString(brimlo::uilib::kChooseColorText);
  if (choose >= 0) SetItemData(choose, kChooseColorData);
}

int CBmUiTrueColorComboBox::ChooseEntry() const {
  // The search runs from the end because AddItems puts this entry last.
  for (int i = GetCount() - 1; i >= 0; --i)
    if (GetItemData(i) == kChooseColorData) return i;
  return CB_ERR;
}

int CBmUiTrueColorComboBox::FindColor(const BmCmColor& color) const {
  std::uintptr_t packed = brimlo::uilib::pack_color(color);
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (GetItemData(i) == packed) return i;
  return CB_ERR;
}

// The recent-colour entries follow the list of recent colours again: the
// standard entries stay, the rest before "Select Colour..." is rebuilt.
void CBmUiTrueColorComboBox::InsertRecent() {
  // The selection is remembered as a colour, not an index, because the deletions and insertions
  // below shift the indices.
  BmCmColor selected = GetCurrentItemColor();
  bool had_selection = GetCurSel() != CB_ERR;
  // Going backwards, a deletion moves only entries that were already visited.
  for (int i = GetCount() - 1; i >= 0; --i) {
    BmCmColor c = brimlo::uilib::unpack_color(GetItemData(i));
    // ByLayer and ByBlock are neither index nor RGB colours, so they stay along with the standard
    // colours and the dialog entry.
    if (GetItemData(i) != kChooseColorData && (c.isByACI() || c.isByColor()) && !brimlo::uilib::is_standard_color(c))
      DeleteString(i);
  }
  int at = ChooseEntry();
  if (at == CB_ERR) at = GetCount();
  for (const BmCmColor& c : brimlo::uilib::recent_colors()) {
    // Advancing the position with each insertion keeps the recent colours in list order ahead of
    // the dialog entry.
    int index = InsertString(at++, brimlo::uilib::color_item_text(c).c_str());
    if (index >= 0) SetItemData(index, brimlo::uilib::pack_color(c));
  }
  // A colour that has dropped out of the recent list is not found, and the box is left without a
  // selection.
  if (had_selection) SetCurSel(FindColor(selected));
}

int CBmUiTrueColorComboBox::AddColorToMRU(const BmCmColor& color) {
  if (!m_hWnd) return CB_ERR;
  // Other kinds of colour are not added; they are found only if the box already has an entry for
  // them, so ByLayer gives CB_ERR in a box filled without it.
  if (color.isByACI() || color.isByColor()) {
    brimlo::uilib::note_recent_color(color);
    InsertRecent();
  }
  return FindColor(color);
}

BmCmColor CBmUiTrueColorComboBox::GetCurrentItemColor() const {
  int index = m_hWnd ? GetCurSel() : CB_ERR;
  if (index == CB_ERR || GetItemData(index) == kChooseColorData) return last_;
  return brimlo::uilib::unpack_color(GetItemData(index));
}

BOOL CBmUiTrueColorComboBox::SetCurrentItemColor(const BmCmColor& color) {
  int index = AddColorToMRU(color);
  if (index == CB_ERR) return FALSE;
  SetCurSel(index);
  last_ = brimlo::uilib::unpack_color(GetItemData(index));
  return TRUE;
}

LRESULT CBmUiTrueColorComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = CBmUiComboBox::WindowProc(message, wParam, lParam);
  // Windows sends no CBN_SELCHANGE for a selection made by CB_SETCURSEL, so last_ has to be
  // updated here. Selecting the dialog entry this way leaves last_ alone.
  if (message == CB_SETCURSEL && result != CB_ERR) {
    DWORD_PTR data = GetItemData(static_cast<int>(result));
    if (data != kChooseColorData) last_ = brimlo::uilib::unpack_color(data);
  }
  return result;
}

BOOL CBmUiTrueColorComboBox::OnSelChangeReflect() {
  int index = GetCurSel();
  if (index == CB_ERR) return FALSE;
  if (GetItemData(index) != kChooseColorData) {
    last_ = brimlo::uilib::unpack_color(GetItemData(index));
    return FALSE;
  }
  // The dialog starts from the last real colour. Without a user interface, when color_dialog
  // returns false, or when the choice has no place in the box, control falls through to the end
  // and last_ is selected again.
  BmCmColor chosen = last_;
  brimlo::editor::UiDriver* ui = brimlo::editor::host_ui();
  if (ui && ui->color_dialog(chosen) && (chosen.isByACI() || chosen.isByColor() || FindColor(chosen) != CB_ERR)) {
    int found = AddColorToMRU(chosen);
    if (found != CB_ERR) {
      SetCurSel(found);
      last_ = brimlo::uilib::unpack_color(GetItemData(found));
      return FALSE;
    }
  }
  SetCurSel(FindColor(last_));
  // FALSE from a reflected handler lets the parent receive the notification too, by which time the
  // selection is settled.
  return FALSE;
}
