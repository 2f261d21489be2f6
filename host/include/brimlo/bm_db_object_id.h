// bm_db_object_id.h - identifies one object of one drawing database.
#pragma once

#include <cstddef>
#include <functional>

#include "brimlo/bm_db_handle.h"

class BmDbDatabase;
class BmDbObject;
class BmRxClass;

namespace brimlo::db {
class Access;
}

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
  /// The class of the object named; null for the null id.
  BmRxClass* objectClass() const;
  /// A value that stands for the object, for hashing and ordering: equal for
  /// equal ids, distinct for distinct ones.
  const void* key() const { return ptr_; }

  friend bool operator==(BmDbObjectId a, BmDbObjectId b) { return a.ptr_ == b.ptr_; }
  friend bool operator!=(BmDbObjectId a, BmDbObjectId b) { return a.ptr_ != b.ptr_; }
  friend bool operator<(BmDbObjectId a, BmDbObjectId b) { return std::less<>{}(a.ptr_, b.ptr_); }

  /// Host-internal: the id of an object.
  explicit BmDbObjectId(BmDbObject* object) : ptr_(object) {}

 private:
  friend class brimlo::db::Access;  // the host reaches the object behind an id
  BmDbObject* ptr_ = nullptr;
};

template <>
struct std::hash<BmDbObjectId> {
  std::size_t operator()(BmDbObjectId id) const noexcept { return std::hash<const void*>{}(id.key()); }
};
