// mapping_table.h - CMappingTable: what a mapping file holds, whatever its
// form (a drawing or a table of rows): target layers with their properties,
// each with the source names saved for it.
#pragma once

#include <memory>
#include <vector>

#include "brimlo/afx_string.h"
#include "model/layer_record.h"

/// One target layer and the source names (layer names and patterns) saved
/// for it, in the file's order.
struct CTableEntry {
  CLyrRcd* m_target = nullptr;
  /// Holds m_target when the entry was read from a file; empty when the
  /// record belongs to a translation state.
  std::unique_ptr<CLyrRcd> m_owned;
  std::vector<CString> m_sources;
  /// The row of a table that gave the properties; 0 for a drawing's layer.
  int m_line = 0;
};

using CMappingTable = std::vector<CTableEntry>;

/// An entry that owns a new target record.
inline CTableEntry& AddOwnedEntry(CMappingTable& table) {
  CTableEntry& entry = table.emplace_back();
  entry.m_owned = std::make_unique<CLyrRcd>();
  entry.m_target = entry.m_owned.get();
  return entry;
}

/// Whether a mapping file is a table of rows (its name ends in .csv).
bool IsMappingTablePath(const wchar_t* path);
