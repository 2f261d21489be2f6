// stratmap_command.cpp - the STRATMAP command: prepares the drawing and runs
// the main dialog, which does all the work and restores the layer states.
#include <memory>

#include "brimlo/bm_ed.h"
#include "dialogs/stratmap.h"
#include "engine/preparation.h"
#include "entry/commands.h"
#include "entry/resource_access.h"

void StratmapCommand() {
  // Nothing thrown inside the module may reach the host.
  try {
    BmDbObjectId layerZero, previous;
    MakeLayerZeroCurrent(layerZero, previous);
    BmDbObjectIdArray purgeable(0, 8);
    CollectPurgeableLayers(purgeable);

    // Declared in this order, the dialog goes before the resource switch
    // ends and the id array is released last.
    CResourceSwitch resources;
    auto dialog = std::make_unique<CStratmap>();
    dialog->m_layerZeroId = layerZero;
    dialog->m_previousClayer = previous;
    dialog->m_purgeableAtStart = purgeable;
    (void)dialog->DoModal();
  } catch (...) {
    bmrx_abort(L"\nSTRATMAP ended by an unexpected error; the dialog was closed.\n");
  }
}
