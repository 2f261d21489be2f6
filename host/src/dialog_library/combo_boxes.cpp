// combo_boxes.cpp - CKvUiComboBox, CBmUiComboBox, the symbol-name box and the
// numeric box.
#include <algorithm>

#include "brimlo/kv_task_dialog.h"
#include "brimlo/kv_ui_combo_box.h"
#include "dialog_library/number_text.h"
#include "dialog_library/symbol_names.h"

// Gives combo boxes access to list text by index, a check of symbol names, and whole numbers kept
// within a range. The numeric box tests against the same two bounds when it adds, reads, sets and
// validates, so SetRange belongs before the entries are added; it does not recheck those already
// there. Without a window, the reading and validating methods work on empty text.
CKvUiComboBox::~CKvUiComboBox() = default;

BOOL CKvUiComboBox::GetLBString(int index, CString& text) const {
  // Emptied first, so that a FALSE result never leaves old text behind.
  text.Empty();
  if (!m_hWnd || index < 0 || index >= GetCount()) return FALSE;
  GetLBText(index, text);
  return TRUE;
}

CString CKvUiComboBox::GetLBString(int index) const {
  CString text;
  GetLBString(index, text);
  return text;
}

CBmUiComboBox::~CBmUiComboBox() = default;

CBmUiSymbolComboBox::~CBmUiSymbolComboBox() = default;

BOOL CBmUiSymbolComboBox::Validate() {
  CString text;
  if (m_hWnd) GetWindowText(text);
  std::wstring problem = brimlo::uilib::symbol_name_problem(text.GetString());
  if (problem.empty()) return TRUE;
  CBmStandardTaskDialog::ShowInvalidNameErrorDialog(text, problem.c_str(), GetParent());
  return FALSE;
}

// clang-format off
BEGIN_MESSAGE_MAP(CBmUiNumericComboBox, CKvUiComboBox)
  ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, &CBmUiNumericComboBox::OnSetFocusReflect)
END_MESSAGE_MAP()
// clang-format on

CBmUiNumericComboBox::~CBmUiNumericComboBox() = default;

void CBmUiNumericComboBox::SetRange(int minimum, int maximum) {
  // Bounds given the wrong way round are swapped: SetRange(10, 1) means 1 to 10. std::clamp in
  // SetValue needs the lower bound first.
  minimum_ = std::min(minimum, maximum);
  maximum_ = std::max(minimum, maximum);
}

void CBmUiNumericComboBox::GetRange(int& minimum, int& maximum) const {
  minimum = minimum_;
  maximum = maximum_;
}

int CBmUiNumericComboBox::AddString(LPCWSTR lpszString) {
  int value = 0;
  if (!lpszString || !brimlo::uilib::parse_integer(lpszString, value) || value < minimum_ || value > maximum_)
    return CB_ERR;
  return CComboBox::AddString(lpszString);
}

BOOL CBmUiNumericComboBox::GetValue(int& value) const {
  CString text;
  if (m_hWnd) GetWindowText(text);
  int v = 0;
  // The caller's value is written only on success, so a default set beforehand survives a failure.
  if (!brimlo::uilib::parse_integer(text.GetString(), v) || v < minimum_ || v > maximum_) return FALSE;
  value = v;
  return TRUE;
}

void CBmUiNumericComboBox::SetValue(int value) {
  value = std::clamp(value, minimum_, maximum_);
  std::wstring text = std::to_wstring(value);
  int index = FindStringExact(-1, text.c_str());
  if (index != CB_ERR) {
    SetCurSel(index);
  } else {
    // Clearing the selection also clears the edit field, so it has to happen before the text is
    // written.
    SetCurSel(-1);
    SetWindowText(text.c_str());
  }
}

BOOL CBmUiNumericComboBox::Validate() {
  CString text;
  if (m_hWnd) GetWindowText(text);
  std::wstring problem = brimlo::uilib::integer_problem(text.GetString(), minimum_, maximum_);
  if (problem.empty()) return TRUE;
  // Without this style bit the failure is reported only by the return value.
  if (styleMask_ & kBmUiEditReportErrors)
    CBmStandardTaskDialog::ShowValueOutOfRangeDialog(text, minimum_, maximum_, GetParent());
  return FALSE;
}

BOOL CBmUiNumericComboBox::OnSetFocusReflect() {
  if (styleMask_ & kBmUiEditSelectOnFocus) SetEditSel(0, -1);
  return FALSE;
}
