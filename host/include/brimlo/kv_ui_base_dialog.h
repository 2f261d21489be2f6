// kv_ui_base_dialog.h - the dialog library's base dialog: the modal run with
// a resource library of the caller's choice, tool tips and context help from
// the host's tool-tip definitions, and the Help command.
#pragma once

#include "brimlo/afx_controls.h"
#include "brimlo/afx_dialog.h"
#include "brimlo/afx_message_map.h"
#include "brimlo/afx_string.h"

/// SetUseTips modes.
enum KvUiTips : int {
  kKvUiTipsOff = 0,
  kKvUiTipsTitles = 1,  ///< the tip's title only
  kKvUiTipsFull = 2,    ///< "title: description"
};

/// The host's tool-tip definitions.
#define BM_DIALOG_TOOL_TIPS_FILE L"/BmDialogToolTips;Component/DialogToolTips.xaml"

class CKvUiBaseDialog : public CDialog {
 public:
  /// hInstResource: the library the template comes from; null for the
  /// current resource handle when DoModal runs.
  explicit CKvUiBaseDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr, HINSTANCE hInstResource = nullptr);
  ~CKvUiBaseDialog() override;

  INT_PTR DoModal() override;

  /// Tool tips and context help of a control are found under the prefix
  /// followed by the control's id ("BmStratmap.1001") in the file.
  void SetContextHelpPrefix(LPCWSTR prefix);
  const CString& GetContextHelpPrefix() const { return helpPrefix_; }
  void SetContextHelpFileName(LPCWSTR fileName);
  const CString& GetContextHelpFileName() const { return helpFile_; }
  /// A KvUiTips mode; tips are (re)attached to the controls at once when the
  /// dialog is open, else when it opens.
  void SetUseTips(int mode);
  int GetUseTips() const { return useTips_; }

  /// The tip text of a control as the mode shows it; empty when tips are off
  /// or the control has none.
  CString GetToolTipText(int controlId) const;
  /// The context help of a control: its tip's description (empty when none).
  CString GetContextHelp(int controlId) const;
  /// Shows another tip on a control while tips are on, such as a text about
  /// the item selected in it; a null or empty text puts back the control's
  /// own tip. Attaching the tips again (a new mode, prefix or file) puts
  /// back every control's own tip.
  void SetControlTip(int controlId, LPCWSTR text);

  /// The Help command (57670): opens the host help. This base opens it at
  /// its start; dialogs override it with their topic. The result of bmedHelp.
  virtual int ShowHelpTopic();

  BOOL OnInitDialog() override;
  /// Context help (F1 or the caption's help button on a control): the host
  /// help shows the control's description as a popup (command
  /// HELP_CONTEXTPOPUP, topic prefix and id, the tool-tip file as help
  /// file); a control without one opens ShowHelpTopic.
  BOOL OnHelpInfo(HELPINFO* pHelpInfo);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void AttachTips();

  HINSTANCE resource_ = nullptr;
  CString helpPrefix_;
  CString helpFile_;
  int useTips_ = kKvUiTipsOff;
  CToolTipCtrl tips_;
};

/// WinHelp's command for a popup with a control's help.
#define HELP_CONTEXTPOPUP 0x0008
