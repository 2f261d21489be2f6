// object_state.h - an object's modelled state kept apart from it, for the
// undo journal: a detached object of the same class holding a copy.
#pragma once

#include <cstddef>
#include <memory>

#include "brimlo/brimlo_db.h"

namespace brimlo::db {

/// A detached object of the same class as `object` holding a copy of its
/// state (Access::copy_state puts it back).
std::unique_ptr<BmDbObject> copy_of_state(const BmDbObject& object);
/// About how many bytes such a copy holds.
std::size_t state_bytes(const BmDbObject& object);

}  // namespace brimlo::db
