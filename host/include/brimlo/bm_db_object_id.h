// bm_db_object_id.h - identifies one object of one drawing database.
#pragma once

#include <cstddef>
#include <functional>

#include "brimlo/bm_db_handle.h"

class BmDbDatabase;
class BmDbObject;

/// A value naming an object of a database; the null id names none. Ids stay
/// valid while their database exists: erased objects keep their id, undo puts
/// objects back in place, and an object that undo took back stays erased.
class BmDbObjectId {
 public:
  constexpr BmDbObjectId() = default;
  static const BmDbObjectId kNull;

  bool isNull() const { return ptr_ == nullptr; }
  bool isValid() const { return ptr_ != nullptr; }
  bool isErased() const;
  BmDbDatabase* database() const;
  BmDbHandle handle() const;

  friend bool operator==(BmDbObjectId a, BmDbObjectId b) { return a.ptr_ == b.ptr_; }
  friend bool operator!=(BmDbObjectId a, BmDbObjectId b) { return a.ptr_ != b.ptr_; }
  friend bool operator<(BmDbObjectId a, BmDbObjectId b) { return std::less<>{}(a.ptr_, b.ptr_); }

  /// Host-internal: the object behind the id.
  explicit BmDbObjectId(BmDbObject* object) : ptr_(object) {}
  BmDbObject* object_() const { return ptr_; }

 private:
  BmDbObject* ptr_ = nullptr;
};

template <>
struct std::hash<BmDbObjectId> {
  std::size_t operator()(BmDbObjectId id) const noexcept { return std::hash<const void*>{}(id.object_()); }
};
