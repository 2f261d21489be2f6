// target_layers.h - making a drawing's layer match a layer record, and
// supplying a linetype by name from another drawing.
#pragma once

#include "brimlo/bm_db_database.h"
#include "model/layer_record.h"

class CStratmap;

/// Creates or updates the record's layer in the destination. The dialog
/// decides whether plot-style names are applied. The host's status when the
/// layer could be neither created nor updated (a name it refuses).
Brim::ErrorStatus ApplyLayerRecord(const CStratmap* dialog, const CLyrRcd* record, BmDbDatabase* source,
                                   BmDbDatabase* destination);

/// True when the destination has the linetype now: with id left null when it
/// had it already, with the copy's id when it was copied from the source.
bool FindOrCloneLinetype(const wchar_t* name, BmDbObjectId& id, BmDbDatabase* source, BmDbDatabase* destination);
