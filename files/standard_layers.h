// standard_layers.h - a standard layer of a file as a target record, the
// source names saved on it, and mapping source layers by those names.
#pragma once

#include <memory>
#include <vector>

#include "brimlo/afx_collections.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "model/layer_record.h"
#include "model/name_index.h"
#include "model/pattern_rules.h"

/// A target record with the layer's name, colour, linetype name, line weight,
/// transparency, description and, in a drawing of named plot styles, its
/// plot-style name.
std::unique_ptr<CLyrRcd> TargetRecordOf(const BmDbLayerTableRecord* layer, bool namedPlotStyles);

/// The source names of the layer's saved-mapping list, in order.
std::vector<CString> SavedNames(const BmDbLayerTableRecord* layer);

/// Maps to target every unmapped source (of the index) that a saved layer
/// name names, ignoring case, and appends it to mapped; a pattern among the
/// names is appended to rules instead, for the caller to apply once every
/// name of the file has had its turn.
void MapSavedNames(const std::vector<CString>& names, CLyrRcd* target, const CNameIndex& sources, CObList& mapped,
                   std::vector<CPatternRule>& rules);
