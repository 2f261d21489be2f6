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

/// The saved source names of many targets, mapped in one pass once all of a
/// file has been read: the lookups of its tens of thousands of names then
/// overlap their cache misses. Mapping later changes nothing, as reading the
/// file never asks which sources are mapped.
class CSavedNames {
 public:
  /// Takes the names saved for target; a pattern among them is appended to
  /// rules instead, for the caller to apply once every name of the file has
  /// had its turn.
  void Add(const std::vector<CString>& names, CLyrRcd* target, std::vector<CPatternRule>& rules);
  /// Add for the names of the layer's saved-mapping list, read without a copy of the list.
  void AddSavedOn(const BmDbLayerTableRecord* layer, CLyrRcd* target, std::vector<CPatternRule>& rules);
  /// Maps, in the order the names were added, every unmapped source (of the
  /// index) that a name names, ignoring case, to the name's target, and
  /// appends it to mapped.
  void Map(const CNameIndex& sources, CObList& mapped) const;

 private:
  void Take(const wchar_t* name, CLyrRcd* target, std::vector<CPatternRule>& rules);
  std::vector<CString> m_names;
  std::vector<CLyrRcd*> m_targets;  ///< of each name
};
