// object_arena.cpp - chunks of objects.
#include "db/object_arena.h"

#include "brimlo/bm_db_object.h"

namespace brimlo::db {

// Lays objects end to end in chunks of 1 MiB, opening a new chunk when the next object does not
// fit. Their destructors run here, in the order made, while the chunks still exist.
ObjectArena::~ObjectArena() {
  for_each([](BmDbObject& o) { o.~BmDbObject(); });
}

// Sizes round up to 8-byte words, so 100 bytes take 13 words, or 104; for_each steps by these
// counts.
void* ObjectArena::allocate(std::size_t size) {
  std::size_t words = (size + kWord - 1) / kWord;
  static_assert(alignof(std::max_align_t) >= kWord);
  if (chunks_.empty() || chunks_.back().used + words * kWord > kChunk) {
    Chunk c;
    // Not zero-filled: objects initialise their own members.
    c.bytes.reset(new std::byte[kChunk]);
    c.sizes.reserve(kChunk / 96);
    chunks_.push_back(std::move(c));
  }
  Chunk& c = chunks_.back();
  void* at = c.bytes.get() + c.used;
  c.used += words * kWord;
  c.sizes.push_back(static_cast<std::uint8_t>(words));
  return at;
}

}  // namespace brimlo::db
