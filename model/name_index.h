// name_index.h - CNameIndex: layer records by folded name, so that matching
// a name against a list of records costs one lookup instead of a scan.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "brimlo/afx_collections.h"
#include "model/layer_record.h"

/// The records of a list keyed by their names as the host compares names
/// ignoring case (its fold is applied while hashing and comparing, so no
/// folded copy is made); the records of one name keep their list order. The
/// index holds pointers to the records and their names: it is rebuilt when
/// records are added to or removed from the list, not when they are mapped
/// or unmapped.
class CNameIndex {
 public:
  CNameIndex() = default;
  explicit CNameIndex(const CObList& records) { Build(records); }

  void Build(const CObList& records);
  void Add(CLyrRcd* record);
  /// The number of distinct names.
  std::size_t Size() const { return m_byName.size(); }

  /// The records of one name: the first, and the others (names are unique in
  /// a layer table, so these are rare).
  struct CEntry {
    CLyrRcd* m_first = nullptr;
    std::vector<CLyrRcd*> m_more;
  };

  /// Calls visit(record) for the records named name ignoring case, in list
  /// order, until it answers true; the record it stopped at, or null.
  template <class Visit>
  CLyrRcd* FindNamed(const wchar_t* name, Visit visit) const {
    auto it = m_byName.find(std::wstring_view(name ? name : L""));
    return it == m_byName.end() ? nullptr : FindIn(it->second, visit);
  }
  /// The same over every name: visit(records of one name, first mapped of them).
  template <class Visit>
  void ForEachName(Visit visit) const {
    for (const auto& [key, entry] : m_byName) visit(entry, FindIn(entry, [](const CLyrRcd* r) { return r->m_mapped; }));
  }

  /// The first record named name ignoring case; null when none is.
  CLyrRcd* First(const wchar_t* name) const {
    return FindNamed(name, [](const CLyrRcd*) { return true; });
  }
  /// The first mapped record named name ignoring case; null when none is.
  CLyrRcd* FirstMapped(const wchar_t* name) const {
    return FindNamed(name, [](const CLyrRcd* r) { return r->m_mapped; });
  }

 private:
  struct CFoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view name) const;
  };
  struct CFoldedEqual {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const;
  };
  template <class Visit>
  static CLyrRcd* FindIn(const CEntry& entry, Visit visit) {
    if (visit(entry.m_first)) return entry.m_first;
    for (CLyrRcd* record : entry.m_more)
      if (visit(record)) return record;
    return nullptr;
  }

  /// Keyed by the first record's own name.
  std::unordered_map<std::wstring_view, CEntry, CFoldedHash, CFoldedEqual> m_byName;
};
