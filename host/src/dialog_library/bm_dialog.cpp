// bm_dialog.cpp - CBmUiDialog: the dialog class module dialogs derive from.
#include "brimlo/bm_ui_dialog.h"

CBmUiDialog::CBmUiDialog(UINT nIDTemplate, CWnd* pParentWnd, HINSTANCE hInstResource)
    : CKvUiDialog(nIDTemplate, pParentWnd, hInstResource) {}

CBmUiDialog::~CBmUiDialog() = default;
