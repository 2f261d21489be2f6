// edit_target_layer.cpp - New and Edit of a target layer from the main dialog.
#include <memory>

#include "brimlo/afx_win.h"
#include "dialogs/edit_ref.h"
#include "dialogs/list_records.h"
#include "dialogs/stratmap.h"

void CStratmap::OnNewTarget() { EditTargetLayer(true); }

void CStratmap::OnEditTarget() { EditTargetLayer(false); }

// The row under the pointer is not consulted: like the Edit button, this works on the first
// selected mapping.
void CStratmap::OnMappingDoubleClick(NMHDR*, LRESULT* result) {
  EditTargetLayer(false);
  *result = 0;
}

void CStratmap::EditTargetLayer(bool isNew) {
  // New takes the selected target layer as its template; Edit changes the
  // target of the first selected mapping.
  CLyrRcd* record = nullptr;
  if (isNew) {
    // Null when no target layer is selected; the dialog then keeps the defaults of its
    // constructor.
    record = FirstSelectedRecord(m_listTo);
  } else {
    CLyrRcd* source = FirstSelectedRecord(m_listMap);
    // Without a selected mapping that has a target there is nothing to edit, and no dialog opens.
    if (!source || !source->m_target) return;
    record = source->m_target;
  }

  CEditRef dialog;
  dialog.m_isNew = isNew;
  dialog.m_colorDependentPlotStyles = m_colorDependentPlotStyles;
  if (isNew) {
    for (POSITION pos = m_targetLayers.GetHeadPosition(); pos;) {
      auto* target = static_cast<CLyrRcd*>(m_targetLayers.GetNext(pos));
      if (!target) break;
      dialog.m_existingNames.AddTail(target->m_name);
    }
  }
  if (record) {
    dialog.m_name = record->m_name;
    dialog.m_linetype = record->m_linetype;
    dialog.m_lineWeight = record->m_lineWeight;
    dialog.m_transparency = record->m_transparency;
    dialog.m_color = record->m_color;
    if (!m_colorDependentPlotStyles) dialog.m_plotStyle = record->m_plotStyle;
  }

  if (dialog.DoModal() == IDOK) {
    std::unique_ptr<CLyrRcd> created;
    if (isNew) {
      created = std::make_unique<CLyrRcd>();
      created->m_name = dialog.m_name;
      // From here record means the new layer and no longer the template, so the assignments below
      // fill it and leave the template unchanged. Until the list takes it, created owns it.
      record = created.get();
    }
    record->m_linetype = dialog.m_linetype;
    record->m_color = dialog.m_color;
    record->m_lineWeight = dialog.m_lineWeight;
    record->m_transparency = dialog.m_transparency;
    if (!m_colorDependentPlotStyles) record->m_plotStyle = dialog.m_plotStyle;

    if (isNew) {
      // The record must be in the list before FillToList, which rebuilds the To list from
      // m_targetLayers and stores each record's pointer in its item.
      m_targetLayers.AddTail(created.release());
      FillToList();
    } else {
      // Several sources can be mapped to one target name. Each of their rows is pointed at the
      // edited record and redrawn, so that none keeps showing the old properties.
      for (int i = 0; i < m_listMap.GetItemCount(); ++i) {
        CLyrRcd* source = RecordOfItem(m_listMap, i);
        if (!source || !source->m_target || source->m_target->m_name != record->m_name) continue;
        source->m_target = record;
        SetMappingRow(i, source, true);
      }
    }
  }
  // Reached after Cancel as well, when no record has been changed.
  UpdateControls();
}
