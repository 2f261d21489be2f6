// store_merge.cpp - one process's change of the profile store, applied onto
// the store as the file holds it now.
#include "profile/store_merge.h"

#include <algorithm>

namespace brimlo::profile {

namespace {

// A binary search, so subkeys must be sorted by their folded names.
const Key* subkey_of(const Key& key, const std::wstring& folded) {
  auto it = std::lower_bound(key.subkeys.begin(), key.subkeys.end(), folded,
                             [](const Key& k, const std::wstring& f) { return k.folded < f; });
  return it != key.subkeys.end() && it->folded == folded ? &*it : nullptr;
}

// Values are searched one by one; no order is assumed.
const Value* value_of(const Key& key, const std::wstring& folded) {
  auto it = std::find_if(key.values.begin(), key.values.end(), [&](const Value& v) { return v.folded == folded; });
  return it == key.values.end() ? nullptr : &*it;
}

// Stands in for a key with no counterpart: compared with it, all values and subkeys count as new.
const Key kEmpty;

}  // namespace

// Compares before with after and writes just the differences to target. If Size is 1 in both but 5
// in target, it stays 5; if after has 2, target gets 2.
void apply_changes(const Key& before, const Key& after, Key& target, const NewSerial& new_serial) {
  for (const Value& was : before.values)
    if (!value_of(after, was.folded)) remove_value(target, was.name);
  for (const Value& now : after.values) {
    const Value* was = value_of(before, now.folded);
    if (!was || was->type != now.type || was->data != now.data) set_value(target, now.name, now.type, now.data);
  }
  for (const Key& was : before.subkeys)
    if (!subkey_of(after, was.folded)) remove_subkey(target, was.folded);
  for (const Key& now : after.subkeys) {
    const Key* was = subkey_of(before, now.folded);
    // A key made anew (another serial) brings all it holds, as a new key does.
    if (was && was->serial != now.serial) {
      // Removing the key first drops what target still holds of the old one. With was cleared, the
      // recursion compares against kEmpty and so copies the whole new key.
      remove_subkey(target, now.folded);
      was = nullptr;
    }
    // Target may already have a key of this name from another process; the change is then merged
    // into it.
    Key* into = find_subkey(target, now.folded);
    if (!into) into = &add_subkey(target, now.name, new_serial());
    apply_changes(was ? *was : kEmpty, now, *into, new_serial);
  }
}

void carry_serials(Key& tree, const Key& known, const NewSerial& new_serial) {
  tree.serial = known.serial;
  for (Key& sub : tree.subkeys) {
    if (const Key* match = subkey_of(known, sub.folded)) {
      carry_serials(sub, *match, new_serial);
    } else {
      carry_serials(sub, kEmpty, new_serial);
      // The recursion has just put kEmpty's serial into sub, so the new serial must be given after
      // it.
      sub.serial = new_serial();
    }
  }
}

}  // namespace brimlo::profile
