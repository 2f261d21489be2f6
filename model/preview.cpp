// preview.cpp - the ViewLayers preview: turning one source layer off and on,
// regenerating a layer's objects the first time it is shown after a thaw.
#include "brimlo/bm_db_symbol_table_record.h"
#include "brimlo/bm_ed.h"
#include "brimlo/resbuf.h"
#include "dialogs/stratmap.h"
#include "entry/utility.h"

namespace {

/// Updates the graphics of every object on the layer.
void RegenerateLayer(const CString& name) {
  resbuf* filter = bmutBuildStringRb(8, name);
  bm_name selection{};
  if (bmedSSGet(L"_X", nullptr, nullptr, filter, selection) == RTNORM) {
    std::int32_t length = 0;
    if (bmedSSLength(selection, &length) == RTNORM) {
      for (std::int32_t i = 0; i < length; ++i) {
        bm_name entity{};
        if (bmedSSName(selection, i, entity) == RTNORM) (void)bmdbEntUpd(entity);
      }
    }
    (void)bmedSSFree(selection);
  }
  bmutRelRb(filter);
}

}  // namespace

void HideLayer(CLyrRcd* record) {
  CObjectHolder<BmDbLayerTableRecord> layer;
  if (bmdbOpenObject(layer.Out(), record->m_layerId, BmDb::kForWrite) != Brim::eOk) return;
  (void)layer->setIsOff(true);
  record->m_shown = false;
  CheckStatus(layer.Close());
}

void ShowLayer(CLyrRcd* record) {
  CObjectHolder<BmDbLayerTableRecord> layer;
  if (bmdbOpenObject(layer.Out(), record->m_layerId, BmDb::kForWrite) != Brim::eOk) return;
  (void)layer->setIsOff(false);
  // A layer still frozen (the preview was switched on after the layers were
  // read) would stay invisible; leaving the dialog restores its state.
  if (layer->isFrozen()) (void)layer->setIsFrozen(false);
  record->m_shown = true;
  if (record->m_needsRegen) {
    RegenerateLayer(record->m_name);
    record->m_needsRegen = false;
  }
  CheckStatus(layer.Close());
}

void ShowIfHidden(CLyrRcd* record) {
  if (!record->m_shown) ShowLayer(record);
}

void HideIfShown(CLyrRcd* record) {
  if (record->m_shown) HideLayer(record);
}

void ApplyLayerChangesToDisplay() {
  (void)applyCurDwgLayerTableChanges();
  bmedUpdateDisplay();
}
