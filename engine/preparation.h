// preparation.h - securing layer "0" as the current layer, finding layers
// nothing references, and erasing emptied layers and unused linetypes.
#pragma once

#include "brimlo/bm_db_object_id.h"
#include "brimlo/bm_db_object_id_array.h"

/// Makes layer "0" current (thawed and on); reports its id and the layer
/// that was current on entry.
void MakeLayerZeroCurrent(BmDbObjectId& layerZeroId, BmDbObjectId& previousClayer);

/// Fills ids with the layers that nothing references now.
void CollectPurgeableLayers(BmDbObjectIdArray& ids);

/// Erases the given layers (already passed through the purge filter) and
/// empties ids; the number of layers erased.
int EraseLayers(BmDbObjectIdArray& ids);

/// Erases those of the given linetypes that nothing references; ids keeps them.
void EraseUnusedLinetypes(BmDbObjectIdArray& ids);
