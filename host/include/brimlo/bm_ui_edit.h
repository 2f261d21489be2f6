// bm_ui_edit.h - the host's edit boxes: an input style mask and validation
// of their text, and the edit box for symbol names (layers, linetypes).
#pragma once

#include "brimlo/afx_controls.h"
#include "brimlo/afx_message_map.h"

/// Input style bits of the host's edit boxes (and of a numeric combo box's field).
enum BmUiEditStyle : DWORD {
  kBmUiEditSelectOnFocus = 0x0004,  ///< the whole text is selected when the box gets the focus
  kBmUiEditSymbolName = 0x0040,     ///< Validate applies the rules of symbol names
  kBmUiEditReportErrors = 0x0200,   ///< Validate shows why it refuses, in a task dialog
  kBmUiEditInteger = 0x0400,        ///< Validate wants a whole number within the range
};

class CBmUiEdit : public CEdit {
 public:
  CBmUiEdit() = default;
  ~CBmUiEdit() override;

  void SetStyleMask(DWORD mask) { styleMask_ = mask; }
  DWORD GetStyleMask() const { return styleMask_; }
  /// The range kBmUiEditInteger checks.
  void SetRange(int minimum, int maximum);

  /// Checks the text by the style mask; FALSE with the reason kept (and
  /// shown with kBmUiEditReportErrors). The text itself is never changed.
  virtual BOOL Validate();
  /// Why the last Validate refused; empty after it accepted.
  const CString& GetValidationError() const { return error_; }

  BOOL OnSetFocusReflect();

 protected:
  DECLARE_MESSAGE_MAP()
  /// The reason the text cannot be used, empty when it can.
  virtual CString Problem(const CString& text) const;
  void Refuse(const CString& text, const CString& reason);

  DWORD styleMask_ = 0;
  int minimum_ = 0;
  int maximum_ = 0;
  CString error_;
};

/// An edit box for a name of a drawing's symbol table: Validate refuses an
/// empty name, one longer than 255 characters, a character of <>/\":;?*|,=`
/// and a blank at either end. Its style mask starts as symbol name with
/// reported errors.
class CBmUiSymbolEdit : public CBmUiEdit {
 public:
  CBmUiSymbolEdit();
  ~CBmUiSymbolEdit() override;

 protected:
  CString Problem(const CString& text) const override;
};
