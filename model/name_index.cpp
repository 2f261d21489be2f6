// name_index.cpp - layer records by folded name.
#include "model/name_index.h"

#include <algorithm>
#include <utility>

#include "brimlo/bm_ut_text.h"
#include "model/page_mapping.h"

namespace {

std::wstring_view NameOf(const CLyrRcd* record) {
  return {record->m_name.GetString(), static_cast<std::size_t>(record->m_name.GetLength())};
}

}  // namespace

std::size_t CNameIndex::Hash(std::wstring_view name) {
  std::size_t hash = 14695981039346656037ull;  // FNV-1a over the folded characters
  // Folded a piece at a time: one call into the host for a name, not one a character.
  constexpr std::size_t kPiece = 32;
  wchar_t folded[kPiece];
  for (std::size_t at = 0; at < name.size(); at += kPiece) {
    const std::size_t n = std::min(kPiece, name.size() - at);
    bmutFoldChars(name.data() + at, n, folded);
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<std::size_t>(folded[i])) * 1099511628211ull;
  }
  return hash;
}

bool CNameIndex::Equal(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && bmutFoldChar(a[i]) != bmutFoldChar(b[i])) return false;
  return true;
}

namespace {

std::uint64_t TagOf(std::size_t hash) { return static_cast<std::uint64_t>(hash) & 0xFFFFFFFF00000000ull; }
std::size_t EntryOf(std::uint64_t slot) { return static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1; }

}  // namespace

std::size_t CNameIndex::HomeOf(std::size_t hash) const {
  // The high half folded in: the low bits alone follow the characters' low bits.
  return (hash ^ (hash >> 32)) & (m_slots.size() - 1);
}

std::size_t CNameIndex::SlotOf(std::wstring_view name, std::size_t hash) const {
  const std::size_t mask = m_slots.size() - 1;
  const std::uint64_t tag = TagOf(hash);
  for (std::size_t at = HomeOf(hash);; at = (at + 1) & mask) {
    const std::uint64_t slot = m_slots[at];
    if (!slot || (TagOf(slot) == tag && Equal(NameOf(m_entries[EntryOf(slot)].m_first), name))) return at;
  }
}

const CNameIndex::CEntry* CNameIndex::Find(std::wstring_view name, std::size_t hash) const {
  if (m_slots.empty()) return nullptr;
  const std::uint64_t slot = m_slots[SlotOf(name, hash)];
  return slot ? &m_entries[EntryOf(slot)] : nullptr;
}

void CNameIndex::LoadAhead(const std::vector<std::size_t>& hashes, std::size_t i) const {
  // Each stage reads what an earlier one loaded: the home slot, then the
  // entry it names when its tag matches. A name placed past its home slot
  // only misses its early loads.
  constexpr std::size_t kSlotAhead = 12, kEntryAhead = 8, kRecordAhead = 4;
  if (i + kSlotAhead < hashes.size()) __builtin_prefetch(&m_slots[HomeOf(hashes[i + kSlotAhead])]);
  const auto entryAt = [&](std::size_t at) -> std::size_t {
    const std::uint64_t slot = m_slots[HomeOf(hashes[at])];
    return slot && TagOf(slot) == TagOf(hashes[at]) ? EntryOf(slot) : m_entries.size();
  };
  if (i + kEntryAhead < hashes.size())
    if (const std::size_t entry = entryAt(i + kEntryAhead); entry < m_entries.size()) __builtin_prefetch(&m_entries[entry]);
  if (i + kRecordAhead < hashes.size())
    if (const std::size_t entry = entryAt(i + kRecordAhead); entry < m_entries.size()) {
      const CLyrRcd* record = m_entries[entry].m_first;
      // Its flags, and its name, which may reach into the next cache line.
      __builtin_prefetch(record);
      __builtin_prefetch(reinterpret_cast<const char*>(&record->m_name) + sizeof record->m_name - 1);
    }
}

void CNameIndex::Rehash(std::size_t capacity) {
  m_slots.assign(capacity, 0);
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    m_slots[SlotOf(NameOf(m_entries[i].m_first), m_hashes[i])] = TagOf(m_hashes[i]) | (i + 1);
}

void CNameIndex::Build(const CObList& records) {
  std::vector<std::pair<CLyrRcd*, std::size_t>> hashed;
  hashed.reserve(static_cast<std::size_t>(records.GetCount()));
  for (POSITION pos = records.GetHeadPosition(); pos;) {
    auto* record = static_cast<CLyrRcd*>(const_cast<CObject*>(records.GetNext(pos)));
    hashed.emplace_back(record, Hash(NameOf(record)));
  }
  Build(hashed);
}

namespace {

/// The slots of an index of count names: at most half full.
std::size_t SlotsFor(std::size_t count) {
  std::size_t capacity = 16;
  while (capacity < 2 * count) capacity *= 2;
  return capacity;
}

}  // namespace

std::vector<std::pair<const void*, std::size_t>> CNameIndex::Reserve(std::size_t count) {
  m_entries.reserve(count);
  m_hashes.reserve(count);
  m_slots.reserve(SlotsFor(count));
  return {CapacityOf(m_entries), CapacityOf(m_hashes), CapacityOf(m_slots)};
}

void CNameIndex::Build(const std::vector<std::pair<CLyrRcd*, std::size_t>>& hashed) {
  m_entries.clear();
  m_hashes.clear();
  m_slots.clear();
  const std::size_t count = hashed.size();
  m_entries.reserve(count);
  m_hashes.reserve(count);
  m_slots.assign(SlotsFor(count), 0);
  // The names hashed first, in list order, then each placed while the home
  // slot of one some places on loads: the slots of tens of thousands of
  // names outgrow the processor's cache, and their misses then overlap.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(&m_slots[HomeOf(hashed[i + kAhead].second)]);
    Add(hashed[i].first, hashed[i].second);
  }
}

void CNameIndex::Add(CLyrRcd* record) { Add(record, Hash(NameOf(record))); }

void CNameIndex::Add(CLyrRcd* record, std::size_t hash) {
  // At most half full, so that a probe ends soon.
  if (2 * (m_entries.size() + 1) > m_slots.size()) Rehash(m_slots.empty() ? 16 : 2 * m_slots.size());
  // A name whose tag no slot on its way holds is new: placed without
  // reading the record.
  const std::size_t mask = m_slots.size() - 1;
  const std::uint64_t tag = TagOf(hash);
  std::size_t at = HomeOf(hash);
  while (m_slots[at] && TagOf(m_slots[at]) != tag) at = (at + 1) & mask;
  if (m_slots[at]) at = SlotOf(NameOf(record), hash);
  if (m_slots[at]) {
    std::unique_ptr<std::vector<CLyrRcd*>>& more = m_entries[EntryOf(m_slots[at])].m_more;
    if (!more) more = std::make_unique<std::vector<CLyrRcd*>>();
    more->push_back(record);
    return;
  }
  m_entries.push_back({record, nullptr});
  m_hashes.push_back(hash);
  m_slots[at] = TagOf(hash) | m_entries.size();
}
