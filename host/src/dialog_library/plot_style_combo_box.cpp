// plot_style_combo_box.cpp - CBmUiPlotStyleNamesComboBox: names from the
// working drawing's plot-style name dictionary.
#include <memory>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_dictionary.h"
#include "brimlo/bm_ui_plot_style_combo_box.h"
#include "support/text.h"

namespace {

// Fills the box from the drawing's plot-style dictionary, with optional fixed entries around the
// names, and switches it between a disabled single-entry mode and the named mode. The "Other..."
// entry is recognized by this item data, not by its text. It acts as a command: choosing it puts
// the previous selection back, for which lastIndex_ remembers the last ordinary choice.
constexpr DWORD_PTR kOtherData = 0xFFFFFFFFu;
constexpr const wchar_t* kOtherText = L"Other...";

// Without a working database or a readable dictionary the result is an empty list, and the box
// then shows its fixed entries alone. The names are copied before the dictionary is closed.
std::vector<std::wstring> drawing_plot_styles() {
  std::vector<std::wstring> names;
  BmDbDatabase* db = bmdbHostApplicationServices()->workingDatabase();
  BmDbDictionary* dict = nullptr;
  if (!db || db->getPlotStyleNameDictionary(dict, BmDb::kForRead) != Brim::eOk || !dict) return names;
  std::unique_ptr<BmDbDictionaryIterator> it(dict->newIterator());
  for (; it && !it->done(); it->next()) names.push_back(it->name());
  dict->close();
  return names;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CBmUiPlotStyleNamesComboBox, CBmUiComboBox)
  ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CBmUiPlotStyleNamesComboBox::OnSelChangeReflect)
END_MESSAGE_MAP()
// clang-format on

CBmUiPlotStyleNamesComboBox::~CBmUiPlotStyleNamesComboBox() = default;

void CBmUiPlotStyleNamesComboBox::AddItems() {
  ResetContent();
  // An index into the old contents means nothing once the list is rebuilt.
  lastIndex_ = CB_ERR;
  if (colorDependent_) {
    AddString(bmdbGetReservedString(BmDb::kByColor));
    return;
  }
  if (useByLayer_) AddString(bmdbGetReservedString(BmDb::kByLayer));
  if (useByBlock_) AddString(bmdbGetReservedString(BmDb::kByBlock));
  std::vector<std::wstring> names = drawing_plot_styles();
  const wchar_t* normal = bmdbGetReservedString(BmDb::kNormal);
  bool has_normal = false;
  // Compared without case, so a drawing that lists the name in capitals does not get a second
  // entry for it.
  for (const std::wstring& n : names) has_normal = has_normal || brimlo::text::equal_ignoring_case(n, normal);
  if (m_useNormal && !has_normal) AddString(normal);
  if (m_useNone) AddString(L"");
  for (const std::wstring& n : names) AddString(n.c_str());
  if (useOther_) {
    int other = AddString(kOtherText);
    if (other >= 0) SetItemData(other, kOtherData);
  }
}

void CBmUiPlotStyleNamesComboBox::SetColorDependentMode() {
  colorDependent_ = true;
  AddItems();
  SetCurSel(0);
  EnableWindow(FALSE);
}

void CBmUiPlotStyleNamesComboBox::SetNamedMode() {
  bool was_color_dependent = colorDependent_;
  colorDependent_ = false;
  // Refills only when leaving color-dependent mode, so a repeated call keeps the list and its
  // selection.
  if (was_color_dependent) AddItems();
  EnableWindow(TRUE);
}

int CBmUiPlotStyleNamesComboBox::OtherEntry() const {
  // Searches from the end because AddItems puts the entry last.
  for (int i = GetCount() - 1; i >= 0; --i)
    if (GetItemData(i) == kOtherData) return i;
  return CB_ERR;
}

int CBmUiPlotStyleNamesComboBox::AddItemToList(LPCWSTR name, DWORD_PTR data) {
  if (!m_hWnd || !name) return CB_ERR;
  int other = OtherEntry();
  // Inserting at the position of "Other..." pushes that entry down and keeps it last; the indexes
  // before it, lastIndex_ among them, stay valid.
  int index = other == CB_ERR ? AddString(name) : InsertString(other, name);
  if (index >= 0) SetItemData(index, data);
  return index;
}

BOOL CBmUiPlotStyleNamesComboBox::OnSelChangeReflect() {
  int index = GetCurSel();
  // With entry 2 chosen, picking "Other..." returns the selection to 2; with nothing chosen
  // before, CB_ERR clears it. SetCurSel sends no CBN_SELCHANGE, so this handler is not entered
  // again.
  if (index != CB_ERR && GetItemData(index) == kOtherData)
    SetCurSel(lastIndex_);
  else
    lastIndex_ = index;
  return FALSE;
}
