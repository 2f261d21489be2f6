// object_arena.h - the memory of a store's objects: chunks that objects are
// made in one after another, so that a million objects cost no allocation
// each, and go together with the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class BmDbObject;

namespace brimlo::db {

class ObjectArena {
 public:
  ObjectArena() = default;
  ~ObjectArena();
  ObjectArena(const ObjectArena&) = delete;
  ObjectArena& operator=(const ObjectArena&) = delete;

  template <class T>
  T* make() {
    static_assert(sizeof(T) <= 255 * kWord && alignof(T) <= kWord);
    return new (allocate(sizeof(T))) T;
  }
  /// Calls f(BmDbObject&) for every object made here, in the order they were
  /// made (also those f makes meanwhile).
  template <class F>
  void for_each(F&& f) const {
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
      std::size_t offset = 0;
      for (std::size_t k = 0; k < chunks_[c].sizes.size(); ++k) {
        f(*std::launder(reinterpret_cast<BmDbObject*>(chunks_[c].bytes.get() + offset)));
        offset += std::size_t{chunks_[c].sizes[k]} * kWord;
      }
    }
  }

 private:
  static constexpr std::size_t kWord = 8;
  static constexpr std::size_t kChunk = std::size_t{1} << 20;
  struct Chunk {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t used = 0;
    std::vector<std::uint8_t> sizes;  ///< of each object, in words: what walks them
  };
  void* allocate(std::size_t size);

  std::vector<Chunk> chunks_;
};

}  // namespace brimlo::db
