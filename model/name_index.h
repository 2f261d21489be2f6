// name_index.h - CNameIndex: layer records by folded name, so that matching
// a name against a list of records costs one lookup instead of a scan.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "brimlo/afx_collections.h"
#include "model/layer_record.h"

/// The records of a list keyed by their names folded as the host compares
/// names ignoring case; the records of one name keep their list order. The
/// index holds pointers: it is rebuilt when records are added to or removed
/// from the list, not when they are mapped or unmapped.
class CNameIndex {
 public:
  CNameIndex() = default;
  explicit CNameIndex(const CObList& records) { Build(records); }

  void Build(const CObList& records);
  void Add(CLyrRcd* record);
  void Clear() { m_byName.clear(); }

  /// The records named name ignoring case, in list order; empty when none is.
  const std::vector<CLyrRcd*>& Named(const wchar_t* name) const;
  /// The first record named name ignoring case; null when none is.
  CLyrRcd* First(const wchar_t* name) const;
  /// The first mapped record named name ignoring case; null when none is.
  CLyrRcd* FirstMapped(const wchar_t* name) const;

 private:
  std::unordered_map<std::wstring, std::vector<CLyrRcd*>> m_byName;
};
