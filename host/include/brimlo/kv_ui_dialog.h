// kv_ui_dialog.h - a named dialog of the dialog library: data it keeps for
// the user between runs, the column widths of its lists, and the rules by
// which its controls follow its size.
#pragma once

#include <map>
#include <vector>

#include "brimlo/kv_ui_base_dialog.h"

class CListCtrl;

/// SetControlProperty flags; each moves or stretches by the entry's
/// percentage of the dialog's growth in that direction.
enum KvUiResize : DWORD {
  kKvUiMoveRight = 1,
  kKvUiMoveDown = 2,
  kKvUiWiden = 16,
  kKvUiTaller = 32,
};

class CKvUiDialog : public CKvUiBaseDialog {
 public:
  explicit CKvUiDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr, HINSTANCE hInstResource = nullptr);
  ~CKvUiDialog() override;

  /// The name the dialog's data is kept under; set it before the base
  /// OnInitDialog runs.
  void SetDialogName(LPCWSTR name);
  const CString& GetDialogName() const { return dialogName_; }

  /// A DWORD kept under the dialog's name in the current profile
  /// (<product root>\Profiles\<profile>\Dialogs\<dialog name>). FALSE, with
  /// value unchanged, when the dialog has no name or the value is not stored.
  BOOL GetDialogData(LPCWSTR valueName, DWORD& value) const;
  /// FALSE when the dialog has no name or the store cannot be written.
  BOOL SetDialogData(LPCWSTR valueName, DWORD value);

  /// Sets the columns of list control listId to the widths stored for this
  /// dialog (converted to the current display scale); FALSE when none are
  /// stored. Columns beyond those stored keep their width.
  BOOL GetColumnSizes(int listId);
  /// Stores the current column widths of list control listId.
  BOOL SaveColumnSizes(int listId);

  /// A resizing rule for a control: KvUiResize flags and a percentage. A
  /// control may have several; each adds its share. The layout the rules
  /// start from is the one the control and the dialog have at the first rule.
  /// The base OnInitDialog drops the rules of an earlier run: register them after it.
  void SetControlProperty(int controlId, DWORD flags, int percent);

  BOOL OnInitDialog() override;
  void OnSize(UINT nType, int cx, int cy);
  /// The dialog cannot be made smaller than its layout's original size.
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  struct Rule {
    int control;
    DWORD flags;
    int percent;
  };
  void ApplyLayout();
  void PublishName();

  CString dialogName_;
  std::vector<Rule> rules_;
  std::map<int, RECT> originals_;  ///< control rectangles in client coordinates at the first rule
  SIZE originalSize_{};
  bool hasOriginal_ = false;
};
