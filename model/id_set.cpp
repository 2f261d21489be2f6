// id_set.cpp - the open-addressed id set.
#include "model/id_set.h"

std::size_t CIdSet::SlotOf(const void* object) const {
  // Fibonacci hashing: the product's high bits depend on all of the address.
  const std::size_t mask = m_slots.size() - 1;
  std::size_t at = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(object) * 0x9E3779B97F4A7C15ull) >> m_shift);
  while (m_slots[at] && m_slots[at] != object) at = (at + 1) & mask;
  return at;
}

void CIdSet::Rehash(std::size_t capacity) {
  std::vector<const void*> old(capacity, nullptr);
  old.swap(m_slots);
  m_shift = 64;
  while ((std::size_t{1} << (64 - m_shift)) < capacity) --m_shift;
  for (const void* object : old)
    if (object) m_slots[SlotOf(object)] = object;
}

void CIdSet::reserve(std::size_t count) {
  // At most half full.
  std::size_t capacity = 16;
  while (capacity < 2 * count) capacity *= 2;
  if (capacity > m_slots.size()) Rehash(capacity);
}

bool CIdSet::insert(BmDbObjectId id) {
  const void* object = id.key();
  if (!object) {
    const bool added = !m_hasNull;
    m_hasNull = true;
    return added;
  }
  if (2 * (m_used + 1) > m_slots.size()) Rehash(m_slots.empty() ? 16 : 2 * m_slots.size());
  const void*& slot = m_slots[SlotOf(object)];
  if (slot) return false;
  slot = object;
  ++m_used;
  return true;
}

std::size_t CIdSet::count(BmDbObjectId id) const {
  const void* object = id.key();
  if (!object) return m_hasNull ? 1 : 0;
  return !m_slots.empty() && m_slots[SlotOf(object)] ? 1 : 0;
}

std::size_t CIdSet::erase(BmDbObjectId id) {
  const void* object = id.key();
  if (!object) {
    const bool had = m_hasNull;
    m_hasNull = false;
    return had ? 1 : 0;
  }
  if (m_slots.empty()) return 0;
  const std::size_t mask = m_slots.size() - 1;
  std::size_t hole = SlotOf(object);
  if (!m_slots[hole]) return 0;
  m_slots[hole] = nullptr;
  --m_used;
  // Later members of the probe run move back into the hole when their home
  // slot does not lie after it, so that every member stays reachable.
  for (std::size_t at = (hole + 1) & mask; m_slots[at]; at = (at + 1) & mask) {
    const std::size_t home = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(m_slots[at]) * 0x9E3779B97F4A7C15ull) >> m_shift);
    // Stays when home lies cyclically in (hole, at].
    const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
    if (stays) continue;
    m_slots[hole] = m_slots[at];
    m_slots[at] = nullptr;
    hole = at;
  }
  return 1;
}
