// key_tree.cpp - the keys and values of the profile store in memory.
#include "profile/key_tree.h"

#include <algorithm>

#include "profile/value_data.h"
#include "support/text.h"

namespace brimlo::profile {

namespace {

// Holds the operations on the key tree. Subkeys stay sorted by folded name, so finding, adding and
// removing them share one binary search, while values are searched one by one. The subkey search
// and removal expect a name already folded; add_subkey and the value functions fold it themselves.
std::vector<Key>::iterator lower_bound_of(Key& key, std::wstring_view folded_name) {
  return std::lower_bound(key.subkeys.begin(), key.subkeys.end(), folded_name,
                          [](const Key& k, std::wstring_view f) { return k.folded < f; });
}

std::vector<Value>::iterator value_of(Key& key, std::wstring_view name) {
  std::wstring folded = text::folded(name);
  return std::find_if(key.values.begin(), key.values.end(), [&](const Value& v) { return v.folded == folded; });
}

}  // namespace

Key* find_subkey(Key& key, std::wstring_view folded_name) {
  auto it = lower_bound_of(key, folded_name);
  // The search gives the first name not less than the one asked for, which may be another: looking
  // for "b" among "a" and "c" lands on "c".
  return it != key.subkeys.end() && it->folded == folded_name ? &*it : nullptr;
}

Key& add_subkey(Key& key, std::wstring_view name, std::uint64_t serial) {
  std::wstring folded = text::folded(name);
  auto it = lower_bound_of(key, folded);
  Key child;
  child.name = name;
  child.folded = std::move(folded);
  child.serial = serial;
  // Inserting at the searched position keeps the order. It can move sibling keys, so pointers to
  // them taken earlier are no longer valid.
  return *key.subkeys.insert(it, std::move(child));
}

bool remove_subkey(Key& key, std::wstring_view folded_name) {
  auto it = lower_bound_of(key, folded_name);
  if (it == key.subkeys.end() || it->folded != folded_name) return false;
  key.subkeys.erase(it);
  return true;
}

Value* find_value(Key& key, std::wstring_view name) {
  auto it = value_of(key, name);
  return it == key.values.end() ? nullptr : &*it;
}

void set_value(Key& key, std::wstring_view name, DWORD type, std::vector<BYTE> data) {
  Value* value = find_value(key, name);
  if (!value) {
    value = &key.values.emplace_back();
    value->name = name;
    value->folded = text::folded(name);
  }
  value->type = type;
  value->data = std::move(data);
}

bool remove_value(Key& key, std::wstring_view name) {
  auto it = value_of(key, name);
  if (it == key.values.end()) return false;
  key.values.erase(it);
  return true;
}

// An empty name passes, so split_path tests for that itself.
bool valid_name(std::wstring_view name) { return std::all_of(name.begin(), name.end(), valid_character); }

bool split_path(const wchar_t* path, std::vector<std::wstring>& names) {
  names.clear();
  if (!path || !*path) return true;
  std::wstring_view rest(path);
  while (true) {
    std::size_t sep = rest.find(L'\\');
    std::wstring_view name = rest.substr(0, sep);
    // A trailing or doubled backslash leaves an empty name and is refused: "a\" yields "a", then
    // "". On false, names may already hold the earlier parts.
    if (name.empty() || name.size() > kMaxKeyName || !valid_name(name)) return false;
    names.emplace_back(name);
    if (sep == std::wstring_view::npos) return true;
    rest.remove_prefix(sep + 1);
  }
}

}  // namespace brimlo::profile
