// store_merge.h - bringing one process's change of the profile store onto
// the store as another process may have left it in the file meanwhile.
#pragma once

#include <cstdint>
#include <functional>

#include "profile/key_tree.h"

namespace brimlo::profile {

using NewSerial = std::function<std::uint64_t()>;

/// Applies onto target what changed from before to after: values set, changed
/// or removed, keys added (with all they hold) or removed. Whatever the change
/// did not touch stays in target as it is there.
void apply_changes(const Key& before, const Key& after, Key& target, const NewSerial& new_serial);

/// Gives each key of tree the serial of the key at the same path in known, and
/// a new one where known has none, so that handles to known keys stay valid.
void carry_serials(Key& tree, const Key& known, const NewSerial& new_serial);

}  // namespace brimlo::profile
