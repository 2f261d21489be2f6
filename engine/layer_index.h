// layer_index.h - finds the mapped source record of an entity's layer in
// constant time during one walk over the drawing's objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brimlo/bm_db_entity.h"
#include "engine/record_runs.h"
#include "model/name_index.h"

/// The answer for each layer is the first mapped record, in list order, whose
/// name equals the layer's name ignoring case. Answers are kept per layer
/// record, found for the source layers when the index is made, so that each
/// entity costs one lookup by id. The answers differ only by target layer,
/// so they are few and each layer keeps only its answer's number: in one
/// byte by the layer's number among the records laid out in runs, or else
/// (beyond 254 answers, or off the runs) in a slot of eight bytes holding the
/// layer's address and the number side by side. A byte per layer keeps the
/// numbers of fifty thousand layers in the processor's first-level cache
/// while a walk streams through a million entities.
class CLayerIndex {
 public:
  CLayerIndex(const CNameIndex& sources, BmDbDatabase* db);

  /// What moving an entity of a layer needs (kept here, so that moving an
  /// entity reads no record).
  struct CAnswer {
    const CLyrRcd* m_target = nullptr;  ///< null when the layer is not mapped
    BmDbObjectId m_destination;         ///< the target's layer when the index was made
  };
  /// The answer for the entity's layer.
  CAnswer Find(const BmDbEntity* entity);
  /// Starts loading what finding the entity's answer and opening the entity
  /// for writing will read: its slot and its layer's record. A walk calls it
  /// for an entity some steps ahead, so that the loads overlap.
  void Prefetch(BmDbObjectId entity) const;
  /// Whether the layers' slots and records outgrow the processor's cache,
  /// so that starting their loads early pays for its cost.
  bool WorthPrefetching() const { return m_runAnswers.size() + m_slots.size() * sizeof(CSlot) >= kPrefetchBytes; }
  /// The drawing's ByLayer linetype, looked up once per walk.
  BmDbObjectId ByLayerLinetype() const { return m_byLayerLinetype; }

 private:
  /// A slot: the layer's address without its alignment bits, shifted over
  /// the answer's number; 0: free.
  using CSlot = std::uint64_t;
  static constexpr unsigned kAnswerBits = 20;
  static constexpr std::size_t kPrefetchBytes = std::size_t{1} << 18;  ///< some 13,000 layers in slots
  /// The layer's key, or 0 when it has none (an address or answer too large
  /// for a slot); those layers are kept in m_others.
  std::uint64_t KeyOf(const void* layer) const;
  /// The slot where the search for the key starts.
  std::size_t HomeOf(std::uint64_t key) const;
  /// The slot of the key, or the free slot where it would go.
  std::size_t SlotOf(std::uint64_t key) const;
  /// Notes the layer's answer by its number in the runs; false when it has
  /// none there (off the runs, or an answer too large for a byte).
  bool PutInRuns(const void* layer, std::uint32_t answer);
  /// Notes the layer's answer in a slot, or among the others.
  void InsertOffRuns(const void* layer, std::uint32_t answer);
  std::uint32_t AnswerNumber(const CLyrRcd* mapped);
  void Grow();

  const CNameIndex& m_sources;
  CRecordRuns m_runs;
  std::vector<std::uint8_t> m_runAnswers;  ///< by the layer's number in the runs: its answer's number + 1, or 0
  unsigned m_align = 0;  ///< the low bits every source layer's address leaves zero
  std::vector<CSlot> m_slots;
  std::size_t m_used = 0;
  unsigned m_shift = 64;  ///< 64 less the bits of a slot number
  std::unordered_map<const void*, std::uint32_t> m_others;  ///< answers of layers without a key
  std::vector<CAnswer> m_answers;  ///< distinct answers; the first is "not mapped"
  /// An answer's target and layer with its number, in an open-addressed
  /// table of at most half load: tens of thousands of layers ask it for
  /// their answer's number while the index is made, and the answers are few.
  struct CNumberSlot {
    const CLyrRcd* m_target = nullptr;  ///< null: free
    const void* m_layer = nullptr;
    std::uint32_t m_number = 0;
  };
  std::size_t NumberSlotOf(const CLyrRcd* target, const void* layer) const;
  std::vector<CNumberSlot> m_numbers = std::vector<CNumberSlot>(16);
  BmDbObjectId m_byLayerLinetype;
};
