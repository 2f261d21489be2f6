// handle_map.cpp - an array by handle, and linear probing over tagged object
// pointers for the handles past it, with deletion by moving the later members
// of a run back.
#include "db/handle_map.h"

#include "db/access.h"

namespace brimlo::db {

namespace {
// Runs of eight handles keep their order in one cache line of slots; the runs
// themselves are scattered by a multiplicative hash, so that long sequences of
// handles do not cluster.
std::size_t hash(std::uint64_t handle) {
  std::uint64_t run = (handle >> 3) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(((run >> 29) & ~std::uint64_t{7}) | (handle & 7));
}
// The tag stands in the top 16 bits of a slot, above the pointer: another
// mix of the handle, so that handles of one run get different tags.
constexpr int kTagShift = 48;
constexpr std::uint64_t kPointerMask = (std::uint64_t{1} << kTagShift) - 1;
std::uint64_t tag(std::uint64_t handle) { return (handle * 0xC2B2AE3D27D4EB4Full) >> kTagShift << kTagShift; }
std::uint64_t key(const BmDbObject* o) { return o->handle().value(); }
std::uint64_t address(const BmDbObject* o) { return reinterpret_cast<std::uintptr_t>(o); }
}  // namespace

std::uint64_t HandleMap::slot_word(const BmDbObject* object, std::uint64_t handle) const {
  return tagged_ ? address(object) | tag(handle) : address(object);
}

BmDbObject* HandleMap::object_in(std::uint64_t word) const {
  return reinterpret_cast<BmDbObject*>(static_cast<std::uintptr_t>(tagged_ ? word & kPointerMask : word));
}

void HandleMap::reserve(std::size_t n) {
  // A quarter more than the objects: for gaps, and objects made later.
  std::size_t bound = n + n / 4;
  if (bound <= direct_.size()) return;
  direct_.resize(bound, nullptr);
  // Hashed ones now below the bound move to the array.
  std::vector<std::uint64_t> old;
  old.swap(slots_);
  used_ -= hashed_;
  hashed_ = 0;
  for (std::uint64_t w : old)
    if (w) insert(object_in(w));
}

std::size_t HandleMap::slot_of(std::uint64_t handle) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t t = tagged_ ? tag(handle) : 0;
  std::size_t at = hash(handle) & mask;
  for (;; at = (at + 1) & mask) {
    std::uint64_t w = slots_[at];
    if (!w) return at;
    if ((!tagged_ || (w & ~kPointerMask) == t) && key(object_in(w)) == handle) return at;
  }
}

BmDbObject* HandleMap::find_hashed(std::uint64_t handle) const {
  if (slots_.empty()) return nullptr;
  std::uint64_t w = slots_[slot_of(handle)];
  return w ? object_in(w) : nullptr;
}

bool HandleMap::insert(BmDbObject* object) {
  std::uint64_t handle = key(object);
  if (handle < direct_.size()) {
    if (direct_[handle]) return false;
    direct_[handle] = object;
    ++used_;
    return true;
  }
  return insert_hashed(object, handle);
}

void HandleMap::grow_hashed(std::size_t n) {
  std::size_t capacity = 64;
  while (capacity * 4 < n * 5) capacity *= 2;
  if (capacity <= slots_.size()) return;
  std::vector<std::uint64_t> old(capacity, 0);
  old.swap(slots_);
  for (std::uint64_t w : old)
    if (w) slots_[slot_of(key(object_in(w)))] = w;
}

bool HandleMap::insert_hashed(BmDbObject* object, std::uint64_t handle) {
  if (tagged_ && (address(object) & ~kPointerMask)) {
    // A pointer reaching into the tag bits: the slots hold bare pointers from now on.
    for (std::uint64_t& w : slots_)
      if (w) w &= kPointerMask;
    tagged_ = false;
  }
  grow_hashed(hashed_ + 1);
  std::size_t at = slot_of(handle);
  if (slots_[at]) return false;
  slots_[at] = slot_word(object, handle);
  ++hashed_;
  ++used_;
  return true;
}

void HandleMap::erase(std::uint64_t handle) {
  if (handle >= direct_.size()) return erase_hashed(handle);
  if (!direct_[handle]) return;
  direct_[handle] = nullptr;
  --used_;
}

void HandleMap::erase_hashed(std::uint64_t handle) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = slot_of(handle);
  if (!slots_[hole]) return;
  slots_[hole] = 0;
  --hashed_;
  --used_;
  // Later members of the run that would no longer be reached move into the hole.
  for (std::size_t at = (hole + 1) & mask; slots_[at]; at = (at + 1) & mask) {
    std::size_t home = hash(key(object_in(slots_[at]))) & mask;
    bool reachable = hole < at ? (home > hole && home <= at) : (home > hole || home <= at);
    if (reachable) continue;
    slots_[hole] = slots_[at];
    slots_[at] = 0;
    hole = at;
  }
}

}  // namespace brimlo::db
