// edit_boxes.cpp - CBmUiEdit and CBmUiSymbolEdit: validation by style mask.
#include <algorithm>

#include "brimlo/bm_ui_edit.h"
#include "brimlo/kv_task_dialog.h"
#include "dialog_library/number_text.h"
#include "dialog_library/symbol_names.h"

// clang-format off
BEGIN_MESSAGE_MAP(CBmUiEdit, CEdit)
  ON_CONTROL_REFLECT_EX(EN_SETFOCUS, &CBmUiEdit::OnSetFocusReflect)
END_MESSAGE_MAP()
// clang-format on

CBmUiEdit::~CBmUiEdit() = default;

// Takes the bounds in either order: SetRange(10, 1) stores 1 and 10, so the range is never empty.
void CBmUiEdit::SetRange(int minimum, int maximum) {
  minimum_ = std::min(minimum, maximum);
  maximum_ = std::max(minimum, maximum);
}

BOOL CBmUiEdit::Validate() {
  CString text;
  // Without a window the text stays empty and is judged as an empty entry.
  if (m_hWnd) GetWindowText(text);
  CString reason = Problem(text);
  if (reason.IsEmpty()) {
    error_.Empty();
    return TRUE;
  }
  Refuse(text, reason);
  return FALSE;
}

CString CBmUiEdit::Problem(const CString& text) const {
  // The name rule comes first: with both style bits set, the text is judged as a name and the
  // range is not looked at.
  if (styleMask_ & kBmUiEditSymbolName) return brimlo::uilib::symbol_name_problem(text.GetString()).c_str();
  if (styleMask_ & kBmUiEditInteger)
    return brimlo::uilib::integer_problem(text.GetString(), minimum_, maximum_).c_str();
  return CString();
}

void CBmUiEdit::Refuse(const CString& text, const CString& reason) {
  // The reason is kept even when the style asks for no message box, so a silent refusal still
  // leaves its explanation in error_.
  error_ = reason;
  if (!(styleMask_ & kBmUiEditReportErrors)) return;
  if (styleMask_ & kBmUiEditSymbolName)
    CBmStandardTaskDialog::ShowInvalidNameErrorDialog(text, reason, GetParent());
  else
    CBmStandardTaskDialog::ShowValueOutOfRangeDialog(text, minimum_, maximum_, GetParent());
}

BOOL CBmUiEdit::OnSetFocusReflect() {
  if (styleMask_ & kBmUiEditSelectOnFocus) SetSel(0, -1);
  // FALSE lets the parent window handle the notification as well.
  return FALSE;
}

CBmUiSymbolEdit::CBmUiSymbolEdit() { styleMask_ = kBmUiEditSymbolName | kBmUiEditReportErrors; }

CBmUiSymbolEdit::~CBmUiSymbolEdit() = default;

// Applies the name rule whatever the style mask holds.
CString CBmUiSymbolEdit::Problem(const CString& text) const {
  return brimlo::uilib::symbol_name_problem(text.GetString()).c_str();
}
