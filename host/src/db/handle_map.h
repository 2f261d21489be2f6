// handle_map.h - the objects of a store by handle. Files number their objects
// from 1 up with few gaps, so the handles below a bound sized once for the
// file's objects index an array directly; the others go to an open-addressed
// array of object pointers, each slot carrying a tag of its handle beside the
// pointer, so that a search passes other objects' slots without reading them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BmDbObject;

namespace brimlo::db {

class HandleMap {
 public:
  /// Room for about n objects without growing.
  void reserve(std::size_t n);
  BmDbObject* find(std::uint64_t handle) const {
    return handle < direct_.size() ? direct_[handle] : find_hashed(handle);
  }
  bool contains(std::uint64_t handle) const { return find(handle) != nullptr; }
  /// Adds an object under its own handle; false when the handle is taken.
  bool insert(BmDbObject* object);
  /// Removes the object of that handle, if any.
  void erase(std::uint64_t handle);
  std::size_t size() const { return used_; }

 private:
  BmDbObject* find_hashed(std::uint64_t handle) const;
  bool insert_hashed(BmDbObject* object, std::uint64_t handle);
  void erase_hashed(std::uint64_t handle);
  void grow_hashed(std::size_t n);
  std::size_t slot_of(std::uint64_t handle) const;
  std::uint64_t slot_word(const BmDbObject* object, std::uint64_t handle) const;
  BmDbObject* object_in(std::uint64_t word) const;

  std::vector<BmDbObject*> direct_;   ///< by handle, below its size
  std::vector<std::uint64_t> slots_;  ///< the other handles' objects; 0: empty
  std::size_t used_ = 0, hashed_ = 0;
  /// Whether slots hold tags: pointers all fit below them (as user-space ones do).
  bool tagged_ = true;
};

}  // namespace brimlo::db
