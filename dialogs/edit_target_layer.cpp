// edit_target_layer.cpp - New and Edit of a target layer from the main dialog.
#include "brimlo/afx_win.h"
#include "dialogs/stratmap.h"

void CStratmap::OnNewTarget() { EditTargetLayer(true); }

void CStratmap::OnEditTarget() { EditTargetLayer(false); }

void CStratmap::OnMappingDoubleClick(NMHDR*, LRESULT* result) {
  EditTargetLayer(false);
  *result = 0;
}

void CStratmap::EditTargetLayer(bool) { UpdateControls(); }
