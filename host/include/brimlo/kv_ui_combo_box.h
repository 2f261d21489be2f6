// kv_ui_combo_box.h - the dialog library's combo boxes: item texts, the base
// of the property boxes, symbol names, numbers within a range.
#pragma once

#include "brimlo/afx_controls.h"
#include "brimlo/afx_message_map.h"
#include "brimlo/bm_ui_edit.h"

class CKvUiComboBox : public CComboBox {
 public:
  ~CKvUiComboBox() override;
  /// The text of item index; FALSE (text empty) for no such item, CB_ERR among them.
  BOOL GetLBString(int index, CString& text) const;
  CString GetLBString(int index) const;
};

/// A box offering property values; BYLAYER and BYBLOCK entries are offered
/// unless switched off before AddItems.
class CBmUiComboBox : public CKvUiComboBox {
 public:
  ~CBmUiComboBox() override;
  void SetUseByBlock(bool use) { useByBlock_ = use; }
  void SetUseByLayer(bool use) { useByLayer_ = use; }
  bool GetUseByBlock() const { return useByBlock_; }
  bool GetUseByLayer() const { return useByLayer_; }

 protected:
  bool useByBlock_ = true;
  bool useByLayer_ = true;
};

/// A box of symbol names (linetypes, text styles) whose field may be typed
/// into: Validate applies the rules of symbol names to its text.
class CBmUiSymbolComboBox : public CKvUiComboBox {
 public:
  ~CBmUiSymbolComboBox() override;
  /// FALSE with the reason shown in a task dialog.
  BOOL Validate();
};

/// A box of whole numbers within a range: items outside it are refused,
/// SetValue keeps to it, GetValue and Validate check the field's text
/// against it. Typing is never changed as it happens.
class CBmUiNumericComboBox : public CKvUiComboBox {
 public:
  ~CBmUiNumericComboBox() override;
  void SetRange(int minimum, int maximum);
  void GetRange(int& minimum, int& maximum) const;
  /// BmUiEditStyle bits of the field (kBmUiEditSelectOnFocus, kBmUiEditInteger,
  /// kBmUiEditReportErrors).
  void SetEditStyleMask(DWORD mask) { styleMask_ = mask; }
  DWORD GetEditStyleMask() const { return styleMask_; }

  /// CB_ERR for text that is not a number within the range.
  int AddString(LPCWSTR lpszString);
  /// TRUE with the field's number when it is a whole number (digits with an
  /// optional sign) within the range.
  BOOL GetValue(int& value) const;
  /// Sets the field to value taken into the range, selecting its item if any.
  void SetValue(int value);
  /// GetValue; a refusal is shown when the style mask asks for it.
  BOOL Validate();

  BOOL OnSetFocusReflect();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  int minimum_ = 0;
  int maximum_ = 100;
  DWORD styleMask_ = 0;
};
