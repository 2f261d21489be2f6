// handle_map.cpp - linear probing over object pointers, with deletion by
// moving the later members of a run back.
#include "db/handle_map.h"

#include "db/access.h"

namespace brimlo::db {

namespace {
// Runs of eight handles keep their order in one cache line of slots, so that
// objects added in handle order (a file's, mostly) touch a line per eight; the
// runs themselves are scattered by a multiplicative hash, so that long
// sequences of handles do not cluster.
std::size_t hash(std::uint64_t handle) {
  std::uint64_t run = (handle >> 3) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(((run >> 29) & ~std::uint64_t{7}) | (handle & 7));
}
std::uint64_t key(const BmDbObject* o) { return o->handle().value(); }
}  // namespace

void HandleMap::reserve(std::size_t n) {
  std::size_t capacity = 64;
  while (capacity * 4 < n * 5) capacity *= 2;
  if (capacity <= slots_.size()) return;
  std::vector<BmDbObject*> old(capacity, nullptr);
  old.swap(slots_);
  used_ = 0;
  for (BmDbObject* o : old)
    if (o) insert(o);
}

std::size_t HandleMap::slot_of(std::uint64_t handle) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash(handle) & mask;
  while (slots_[at] && key(slots_[at]) != handle) at = (at + 1) & mask;
  return at;
}

BmDbObject* HandleMap::find(std::uint64_t handle) const {
  if (slots_.empty()) return nullptr;
  return slots_[slot_of(handle)];
}

bool HandleMap::insert(BmDbObject* object) {
  if ((used_ + 1) * 5 > slots_.size() * 4) reserve(slots_.size() + 1);
  std::size_t at = slot_of(key(object));
  if (slots_[at]) return false;
  slots_[at] = object;
  ++used_;
  return true;
}

void HandleMap::erase(std::uint64_t handle) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = slot_of(handle);
  if (!slots_[hole]) return;
  slots_[hole] = nullptr;
  --used_;
  // Later members of the run that would no longer be reached move into the hole.
  for (std::size_t at = (hole + 1) & mask; slots_[at]; at = (at + 1) & mask) {
    std::size_t home = hash(key(slots_[at])) & mask;
    bool reachable = hole < at ? (home > hole && home <= at) : (home > hole || home <= at);
    if (reachable) continue;
    slots_[hole] = slots_[at];
    slots_[at] = nullptr;
    hole = at;
  }
}

}  // namespace brimlo::db
