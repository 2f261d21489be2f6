// key_tree.h - the keys and values of the profile store in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brimlo/win_types.h"

namespace brimlo::profile {

/// Longest key name, in characters.
inline constexpr std::size_t kMaxKeyName = 255;

struct Value {
  std::wstring name;  ///< as first set
  std::wstring folded;
  DWORD type = 0;
  std::vector<BYTE> data;
};

/// A key: subkeys kept in order of their folded names, values in the order
/// they were first set. The serial tells a key from a later one of the same
/// path, so handles notice that their key was deleted.
struct Key {
  std::wstring name;  ///< as created
  std::wstring folded;
  std::uint64_t serial = 0;
  std::vector<Key> subkeys;
  std::vector<Value> values;
};

Key* find_subkey(Key& key, std::wstring_view folded_name);
/// Adds a subkey that does not exist yet.
Key& add_subkey(Key& key, std::wstring_view name, std::uint64_t serial);
bool remove_subkey(Key& key, std::wstring_view folded_name);

Value* find_value(Key& key, std::wstring_view name);
/// Replaces the data of the value of that name (keeping its name) or adds it.
void set_value(Key& key, std::wstring_view name, DWORD type, std::vector<BYTE> data);
bool remove_value(Key& key, std::wstring_view name);

/// True when every character of the name can be stored (see valid_character).
bool valid_name(std::wstring_view name);
/// Splits "a\b\c" into its names; false when a name is empty, too long or
/// holds a character that cannot be stored.
/// Null and "" are the key itself (no names).
bool split_path(const wchar_t* path, std::vector<std::wstring>& names);

}  // namespace brimlo::profile
