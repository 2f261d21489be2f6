// bm_ui_dialog.h - the host's dialog class for module dialogs.
#pragma once

#include "brimlo/kv_ui_dialog.h"

class CBmUiDialog : public CKvUiDialog {
 public:
  explicit CBmUiDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr, HINSTANCE hInstResource = nullptr);
  ~CBmUiDialog() override;
};
