// name_index.cpp - layer records by folded name.
#include "model/name_index.h"

#include "brimlo/bm_ut_text.h"

namespace {

std::wstring_view NameOf(const CLyrRcd* record) {
  return {record->m_name.GetString(), static_cast<std::size_t>(record->m_name.GetLength())};
}

}  // namespace

std::size_t CNameIndex::Hash(std::wstring_view name) {
  std::size_t hash = 14695981039346656037ull;  // FNV-1a over the folded characters
  for (wchar_t c : name) hash = (hash ^ static_cast<std::size_t>(bmutFoldChar(c))) * 1099511628211ull;
  return hash;
}

bool CNameIndex::Equal(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && bmutFoldChar(a[i]) != bmutFoldChar(b[i])) return false;
  return true;
}

std::size_t CNameIndex::SlotOf(std::wstring_view name, std::size_t hash) const {
  const std::size_t mask = m_slots.size() - 1;
  // The high half folded in: the low bits alone follow the characters' low bits.
  for (std::size_t at = (hash ^ (hash >> 32)) & mask;; at = (at + 1) & mask) {
    const std::uint32_t slot = m_slots[at];
    if (!slot || (m_hashes[slot - 1] == hash && Equal(NameOf(m_entries[slot - 1].m_first), name))) return at;
  }
}

const CNameIndex::CEntry* CNameIndex::Find(std::wstring_view name, std::size_t hash) const {
  if (m_slots.empty()) return nullptr;
  const std::uint32_t slot = m_slots[SlotOf(name, hash)];
  return slot ? &m_entries[slot - 1] : nullptr;
}

void CNameIndex::Rehash(std::size_t capacity) {
  m_slots.assign(capacity, 0);
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    m_slots[SlotOf(NameOf(m_entries[i].m_first), m_hashes[i])] = static_cast<std::uint32_t>(i + 1);
}

void CNameIndex::Build(const CObList& records) {
  m_entries.clear();
  m_hashes.clear();
  m_slots.clear();
  const auto count = static_cast<std::size_t>(records.GetCount());
  m_entries.reserve(count);
  m_hashes.reserve(count);
  std::size_t capacity = 16;
  while (capacity < 2 * count) capacity *= 2;
  m_slots.assign(capacity, 0);
  for (POSITION pos = records.GetHeadPosition(); pos;)
    Add(static_cast<CLyrRcd*>(const_cast<CObject*>(records.GetNext(pos))));
}

void CNameIndex::Add(CLyrRcd* record) {
  // At most half full, so that a probe ends soon.
  if (2 * (m_entries.size() + 1) > m_slots.size()) Rehash(m_slots.empty() ? 16 : 2 * m_slots.size());
  const std::wstring_view name = NameOf(record);
  const std::size_t hash = Hash(name);
  const std::size_t at = SlotOf(name, hash);
  if (m_slots[at]) {
    m_entries[m_slots[at] - 1].m_more.push_back(record);
    return;
  }
  m_entries.push_back({record, {}});
  m_hashes.push_back(hash);
  m_slots[at] = static_cast<std::uint32_t>(m_entries.size());
}
