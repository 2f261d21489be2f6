// layer_index.cpp - the per-walk index from an entity's layer to its mapped
// source record.
#include "engine/layer_index.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_prefetch.h"

namespace {

/// Slots for count layers at a load of at most four fifths.
std::size_t CapacityFor(std::size_t count) {
  // A power of two, as the masks and HomeOf's shift require. 51 layers still fit in 64 slots (256
  // against 255), while 52 need 128.
  std::size_t capacity = 64;
  while (capacity * 4 < count * 5) capacity *= 2;
  return capacity;
}

CLayerIndex::CAnswer AnswerOf(const CLyrRcd* mapped) {
  if (!mapped) return {};
  return {mapped->m_target, mapped->m_destinationId};
}

}  // namespace

// The index keeps a reference to sources, which must outlive it, because Find goes back to the
// names for layers it has not met. m_answers starts with one empty entry, so number 0 means "not
// mapped".
CLayerIndex::CLayerIndex(const CNameIndex& sources, BmDbDatabase* db) : m_sources(sources), m_answers(1) {
  if (db) m_byLayerLinetype = db->byLayerLinetype();
  // Each source layer answers for its name, found without folding a name
  // per layer during the walk; its answer's number is taken while its
  // record is in the cache.
  std::vector<std::pair<const void*, std::uint32_t>> layers;
  layers.reserve(sources.Size());
  sources.ForEachName([this, &layers](const CNameIndex::CEntry& entry, CLyrRcd* mapped) {
    // Records of one name all get this answer, including those that are not mapped themselves.
    const std::uint32_t answer = AnswerNumber(mapped);
    layers.emplace_back(entry.m_first->m_layerId.key(), answer);
    entry.ForEachMore([&](const CLyrRcd* other) { layers.emplace_back(other->m_layerId.key(), answer); });
  });
  std::vector<std::uintptr_t> addresses;
  addresses.reserve(layers.size());
  for (const auto& [layer, answer] : layers)
    if (layer) addresses.push_back(reinterpret_cast<std::uintptr_t>(layer));
  m_runs = CRecordRuns(std::move(addresses));
  // Zero means that no answer is noted yet; PutInRuns fills the bytes in the loop below.
  m_runAnswers.assign(m_runs.Size(), 0);
  // The layers in runs are done here; the others, in slots, once the slots'
  // alignment and number are known.
  std::uintptr_t bits = 0;
  std::size_t others = 0;
  for (auto& [layer, answer] : layers) {
    if (!layer || PutInRuns(layer, answer)) {
      // Marks the layer as done, so that the last loop skips it.
      layer = nullptr;
      continue;
    }
    bits |= reinterpret_cast<std::uintptr_t>(layer);
    ++others;
  }
  // The lowest bit set in any address is the lowest one set in their union. For 0x1040 and 0x10C0
  // the union is 0x10C0, which leaves six zero bits.
  m_align = bits ? std::min(static_cast<unsigned>(std::countr_zero(bits)), 6u) : 0;
  // The slots and m_shift must be ready before the first InsertOffRuns. 64 slots bring m_shift
  // down to 58, so that HomeOf yields six bits.
  m_slots.assign(CapacityFor(others), 0);
  while ((std::size_t{1} << (64 - m_shift)) < m_slots.size()) --m_shift;
  for (const auto& [layer, answer] : layers)
    if (layer) InsertOffRuns(layer, answer);
}

std::uint64_t CLayerIndex::KeyOf(const void* layer) const {
  const auto address = reinterpret_cast<std::uintptr_t>(layer);
  // A layer met during the walk may be less aligned than the source layers. Dropping its low bits
  // could give it another layer's key, so it gets none. With m_align 4, 0x1230 has the key 0x123
  // and 0x1238 has 0.
  if (address & ((std::uintptr_t{1} << m_align) - 1)) return 0;
  const std::uint64_t key = address >> m_align;
  // The key must leave the top 20 bits free, or shifting it over the answer would lose them.
  return key >> (64 - kAnswerBits) ? 0 : key;
}

std::size_t CLayerIndex::HomeOf(std::uint64_t key) const {
  // Fibonacci hashing: the product's high bits, which depend on all of the key.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
}

std::size_t CLayerIndex::SlotOf(std::uint64_t key) const {
  // Linear probing from the home slot.
  const std::size_t mask = m_slots.size() - 1;
  // The search ends because InsertOffRuns keeps at least a fifth of the slots free.
  std::size_t at = HomeOf(key);
  while (m_slots[at] && (m_slots[at] >> kAnswerBits) != key) at = (at + 1) & mask;
  return at;
}

void CLayerIndex::Grow() {
  std::vector<CSlot> slots(m_slots.size() * 2);
  slots.swap(m_slots);
  // Twice the slots need one more bit of the product. This comes before the loop because SlotOf
  // already searches the new table.
  --m_shift;
  for (const CSlot slot : slots)
    if (slot) m_slots[SlotOf(slot >> kAnswerBits)] = slot;
}

std::size_t CLayerIndex::NumberSlotOf(const CLyrRcd* target, const void* layer) const {
  const auto a = reinterpret_cast<std::uintptr_t>(target), b = reinterpret_cast<std::uintptr_t>(layer);
  const std::size_t mask = m_numbers.size() - 1;
  std::size_t at = static_cast<std::size_t>(((a ^ (b >> 3)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  while (m_numbers[at].m_target && (m_numbers[at].m_target != target || m_numbers[at].m_layer != layer))
    at = (at + 1) & mask;
  return at;
}

std::uint32_t CLayerIndex::AnswerNumber(const CLyrRcd* mapped) {
  const CAnswer answer = AnswerOf(mapped);
  // A record without a target counts as not mapped.
  if (!answer.m_target) return 0;
  const void* layer = answer.m_destination.key();
  CNumberSlot* slot = &m_numbers[NumberSlotOf(answer.m_target, layer)];
  if (slot->m_target) return slot->m_number;
  const auto number = static_cast<std::uint32_t>(m_answers.size());
  m_answers.push_back(answer);
  *slot = {answer.m_target, layer, number};
  // Runs after the entry is written and leaves slot pointing into the old table, so the number is
  // returned from its own variable. The first growth, from 16 to 32, comes with the eighth
  // distinct answer, when m_answers holds nine.
  if (2 * m_answers.size() > m_numbers.size()) {
    std::vector<CNumberSlot> old(m_numbers.size() * 2);
    old.swap(m_numbers);
    for (const CNumberSlot& kept : old)
      if (kept.m_target) m_numbers[NumberSlotOf(kept.m_target, kept.m_layer)] = kept;
  }
  return number;
}

bool CLayerIndex::PutInRuns(const void* layer, std::uint32_t answer) {
  const std::size_t number = m_runs.NumberOf(layer);
  // The byte holds the number plus one, so 254 is the largest that fits; 255 would wrap to 0 and
  // read as no answer.
  if (number == CRecordRuns::npos || answer >= 0xFF) return false;
  m_runAnswers[number] = static_cast<std::uint8_t>(answer + 1);
  return true;
}

void CLayerIndex::InsertOffRuns(const void* layer, std::uint32_t answer) {
  const std::uint64_t key = KeyOf(layer);
  if (!key || answer >> kAnswerBits) {
    m_others[layer] = answer;
    return;
  }
  // Growing moves the slots, so it has to happen before one is looked up.
  if ((m_used + 1) * 5 > m_slots.size() * 4) Grow();
  CSlot& slot = m_slots[SlotOf(key)];
  if (!slot) ++m_used;
  // Key 0x123 with answer 5 gives 0x12300005. The key is not 0 here, so a slot in use never looks
  // free, even with answer 0.
  slot = key << kAnswerBits | answer;
}

CLayerIndex::CAnswer CLayerIndex::Find(const BmDbEntity* entity) {
  const void* layer = entity->layerId().key();
  // Without a layer id the name decides, and nothing is noted for the next entity.
  if (!layer) return AnswerOf(m_sources.FirstMapped(entity->layer().c_str()));
  // A zero byte does not mean "not mapped": the answer may have been too large for a byte, so the
  // search goes on to the slots and the others.
  if (const std::size_t number = m_runs.NumberOf(layer); number != CRecordRuns::npos)
    if (const std::uint8_t answer = m_runAnswers[number]) return m_answers[answer - 1u];
  if (const std::uint64_t key = KeyOf(layer)) {
    if (const CSlot slot = m_slots[SlotOf(key)])
      return m_answers[static_cast<std::size_t>(slot & ((CSlot{1} << kAnswerBits) - 1))];
  }
  if (!m_others.empty())
    if (auto it = m_others.find(layer); it != m_others.end()) return m_answers[it->second];
  // A layer no source record stands for (one the translation made).
  const CLyrRcd* mapped = m_sources.FirstMapped(entity->layer().c_str());
  // Noted even when the layer is not mapped, as number 0, so the next entity on it needs no search
  // by name.
  if (const std::uint32_t answer = AnswerNumber(mapped); !PutInRuns(layer, answer)) InsertOffRuns(layer, answer);
  return AnswerOf(mapped);
}

void CLayerIndex::Prefetch(BmDbObjectId entity) const {
  const BmDbObjectId layerId = bmdbPeekLayerId(entity);
  const void* layer = layerId.key();
  if (!layer) return;
  // The lock check reads the record's flags.
  bmdbPrefetchObject(layerId);
  // Only a hint: Find may still probe beyond the home slot or leave the runs, which costs time but
  // does not change the answer.
  if (const std::size_t number = m_runs.NumberOf(layer); number != CRecordRuns::npos)
    __builtin_prefetch(&m_runAnswers[number]);
  else if (const std::uint64_t key = KeyOf(layer))
    __builtin_prefetch(&m_slots[HomeOf(key)]);
}
