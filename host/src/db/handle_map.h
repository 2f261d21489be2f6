// handle_map.h - the objects of a store by handle: one open-addressed array
// of object pointers, whose handles are their keys, sized once for the
// objects a file's size promises. Each slot carries a tag of its handle
// beside the pointer, so that a search passes other objects' slots without
// reading those objects.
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
  BmDbObject* find(std::uint64_t handle) const;
  bool contains(std::uint64_t handle) const { return find(handle) != nullptr; }
  /// Adds an object under its own handle; false when the handle is taken.
  bool insert(BmDbObject* object);
  /// Removes the object of that handle, if any.
  void erase(std::uint64_t handle);
  std::size_t size() const { return used_; }

 private:
  std::size_t slot_of(std::uint64_t handle) const;
  std::uint64_t slot_word(const BmDbObject* object, std::uint64_t handle) const;
  BmDbObject* object_in(std::uint64_t word) const;

  std::vector<std::uint64_t> slots_;  ///< 0: empty
  std::size_t used_ = 0;
  /// Whether slots hold tags: pointers all fit below them (as user-space ones do).
  bool tagged_ = true;
};

}  // namespace brimlo::db
