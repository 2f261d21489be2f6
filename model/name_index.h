// name_index.h - CNameIndex: layer records by folded name, so that matching
// a name against a list of records costs one lookup instead of a scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "brimlo/afx_collections.h"
#include "model/layer_record.h"

/// The records of a list keyed by their names as the host compares names
/// ignoring case (its fold is applied while hashing and comparing, so no
/// folded copy is made); the records of one name keep their list order. The
/// index holds pointers to the records and reads their names: it is rebuilt
/// when records are added to or removed from the list, not when they are
/// mapped or unmapped. Names live in one array in list order, found through
/// an open-addressed table of their numbers, so that building the index
/// allocates nothing per name.
class CNameIndex {
 public:
  CNameIndex() = default;
  explicit CNameIndex(const CObList& records) { Build(records); }

  void Build(const CObList& records);
  /// Makes room for the index of count records, so that building it takes
  /// no more memory; that memory (address, bytes), for mapping it ahead
  /// (CPageMapping).
  std::vector<std::pair<const void*, std::size_t>> Reserve(std::size_t count);
  /// Build for the records of a list given in list order with the hashes of
  /// their names, as NameHash gives them: a caller that makes the list hashes
  /// each name while its record is in the cache, and no walk over the list
  /// is needed.
  void Build(const std::vector<std::pair<CLyrRcd*, std::size_t>>& hashed);
  /// The hash the index keys a name by.
  static std::size_t NameHash(const CString& name) {
    return Hash({name.GetString(), static_cast<std::size_t>(name.GetLength())});
  }
  void Add(CLyrRcd* record);
  /// The number of distinct names.
  std::size_t Size() const { return m_entries.size(); }

  /// The records of one name: the first, and the others (names are unique in
  /// a layer table, so these are rare).
  /// Sixteen bytes, so that four share a cache line; the name is read from
  /// the first record, which holds it in place when it is short.
  struct CEntry {
    CLyrRcd* m_first = nullptr;
    std::unique_ptr<std::vector<CLyrRcd*>> m_more;  ///< null while there are none

    /// Calls visit(record) for each record after the first, in list order.
    template <class Visit>
    void ForEachMore(Visit visit) const {
      if (m_more)
        for (CLyrRcd* record : *m_more) visit(record);
    }
  };

  /// Calls visit(record) for the records named name ignoring case, in list
  /// order, until it answers true; the record it stopped at, or null.
  template <class Visit>
  CLyrRcd* FindNamed(const wchar_t* name, Visit visit) const {
    const std::wstring_view key(name ? name : L"");
    const CEntry* entry = Find(key, Hash(key));
    return entry ? FindIn(*entry, visit) : nullptr;
  }
  /// FindNamed for each of names in turn, calling visit(record) as it does,
  /// or visit(record, i) for names[i] when visit takes the number too.
  /// The lookups of names some places ahead start loading their slots,
  /// entries and first records early, so that for tens of thousands of
  /// layers their cache misses overlap instead of following one another.
  template <class Visit>
  void FindEachNamed(const std::vector<std::wstring_view>& names, Visit visit) const {
    if (m_slots.empty()) return;
    std::vector<std::size_t> hashes;
    hashes.reserve(names.size());
    for (const std::wstring_view name : names) hashes.push_back(Hash(name));
    for (std::size_t i = 0; i < names.size(); ++i) {
      LoadAhead(hashes, i);
      const CEntry* entry = Find(names[i], hashes[i]);
      if (!entry) continue;
      if constexpr (std::is_invocable_v<Visit&, CLyrRcd*, std::size_t>)
        (void)FindIn(*entry, [&](CLyrRcd* record) { return visit(record, i); });
      else
        (void)FindIn(*entry, visit);
    }
  }
  /// The same over every name, in list order: visit(records of one name,
  /// first mapped of them).
  template <class Visit>
  void ForEachName(Visit visit) const {
    for (const CEntry& entry : m_entries) visit(entry, FindIn(entry, [](const CLyrRcd* r) { return r->m_mapped; }));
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
  static std::size_t Hash(std::wstring_view name);
  static bool Equal(std::wstring_view a, std::wstring_view b);
  const CEntry* Find(std::wstring_view name, std::size_t hash) const;
  void Add(CLyrRcd* record, std::size_t hash);
  /// The slot where the search for a hash starts.
  std::size_t HomeOf(std::size_t hash) const;
  /// The slot of the name, or the free slot where it would go.
  std::size_t SlotOf(std::wstring_view name, std::size_t hash) const;
  void Rehash(std::size_t capacity);
  /// Starts the loads of later lookups of FindEachNamed, at i of the hashes:
  /// a slot far ahead, the entry of a nearer one, the record of a near one.
  void LoadAhead(const std::vector<std::size_t>& hashes, std::size_t i) const;
  template <class Visit>
  static CLyrRcd* FindIn(const CEntry& entry, Visit visit) {
    if (visit(entry.m_first)) return entry.m_first;
    if (entry.m_more)
      for (CLyrRcd* record : *entry.m_more)
        if (visit(record)) return record;
    return nullptr;
  }

  std::vector<CEntry> m_entries;       ///< in list order of their first records
  std::vector<std::size_t> m_hashes;   ///< of each entry's name
  /// An entry's number plus one in the low half, the high half of its name's
  /// hash in the high half, so that most other names are passed over without
  /// reading them; 0: free.
  std::vector<std::uint64_t> m_slots;
};
