// registry_values.cpp - the registry calls on values: query, get, set,
// delete and enumerate.
#include "brimlo/bm_registry.h"
#include "profile/call_support.h"
#include "profile/profile_store.h"
#include "profile/value_data.h"

using namespace brimlo::profile;

namespace {

/// Longest value name, in characters.
constexpr std::size_t kMaxValueName = 16383;

// A null name and an empty one address the same value, so the lookups and the string_view below
// are not built from a null pointer.
const wchar_t* value_name(LPCWSTR name) { return name ? name : L""; }

// Turns a stored type into the flag that asks for it. A type without a flag gives 0, which matches
// no mask, so bmRegGetValue hands out such a value only when the caller wants RRF_RT_ANY.
DWORD filter_bit(DWORD type) {
  switch (type) {
    case REG_NONE:
      return RRF_RT_REG_NONE;
    case REG_SZ:
      return RRF_RT_REG_SZ;
    case REG_EXPAND_SZ:
      return RRF_RT_REG_EXPAND_SZ;
    case REG_BINARY:
      return RRF_RT_REG_BINARY;
    case REG_DWORD:
      return RRF_RT_REG_DWORD;
    case REG_MULTI_SZ:
      return RRF_RT_REG_MULTI_SZ;
    case REG_QWORD:
      return RRF_RT_REG_QWORD;
    default:
      return 0;
  }
}

/// Strings set without their terminator come back with it; a list gets the
/// terminator that ends it as well.
void terminate(DWORD type, std::vector<BYTE>& data) {
  constexpr std::size_t kChar = sizeof(wchar_t);
  // Rounds up to whole characters first, because is_nul looks at whole characters: with a
  // four-byte wchar_t, 5 bytes become 8, the added ones zero.
  data.resize((data.size() + kChar - 1) / kChar * kChar, 0);
  // from_end counts from 1 for the last character. Data shorter than that count as having no
  // terminator there.
  auto is_nul = [&](std::size_t from_end) {
    std::size_t n = data.size() / kChar;
    if (n < from_end) return false;
    for (std::size_t b = 0; b < kChar; ++b)
      if (data[(n - from_end) * kChar + b]) return false;
    return true;
  };
  // Empty data also end up as one terminator here, since is_nul(1) is false for them.
  if (!is_nul(1)) data.resize(data.size() + kChar, 0);
  // The size test leaves an empty list at its single terminator. A list set as "a" has become
  // "a\0" above and becomes "a\0\0" here.
  if (type == REG_MULTI_SZ && data.size() > kChar && !is_nul(2)) data.resize(data.size() + kChar, 0);
}

}  // namespace

LSTATUS bmRegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* bytes) {
  return guarded([&] {
    // A buffer without a byte count is refused, as its capacity would be unknown.
    if (reserved || (data && !bytes)) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (LSTATUS status = Store::get().resolve(key, open)) return status;
    if (!allows(open.access, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    const Value* value = find_value(*open.key, value_name(valueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    // The type is stored before hand_out checks the buffer, so the caller learns it whatever
    // status comes back. The data go out exactly as set, without the terminators that
    // bmRegGetValue adds.
    if (type) *type = value->type;
    return hand_out(value->data, data, bytes);
  });
}

LSTATUS bmRegGetValue(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD flags, DWORD* type, void* data, DWORD* bytes) {
  return guarded([&] {
    DWORD wanted = flags & RRF_RT_ANY;
    // An expanded string is reported as REG_SZ, so asking for REG_EXPAND_SZ
    // alone only makes sense without expanding.
    bool expand = !(flags & RRF_NOEXPAND);
    // RRF_RT_ANY includes the REG_EXPAND_SZ bit, so it is exempt from the rule about expanding.
    if (!wanted || (data && !bytes) || (expand && (wanted & RRF_RT_REG_EXPAND_SZ) && wanted != RRF_RT_ANY))
      return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (LSTATUS status = Store::get().resolve(key, open)) return status;
    std::vector<std::wstring> names;
    if (!split_path(subKey, names)) return ERROR_INVALID_PARAMETER;
    // A subkey is read through a handle of its own, so only the key's own
    // values need this handle's access.
    if (names.empty() && !allows(open.access, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    Key* from = walk(open.key, names);
    if (!from) return ERROR_FILE_NOT_FOUND;
    const Value* value = find_value(*from, value_name(valueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    DWORD found = value->type;
    // Works on a copy, because expanding and terminating change the bytes while the stored value
    // must stay as it was set.
    std::vector<BYTE> content = value->data;
    if (found == REG_EXPAND_SZ && expand) {
      // leading_string stops at the first terminator, so whatever follows it in the stored bytes
      // is dropped. The type changes before the filter runs, which makes the filter judge the type
      // the caller will see.
      content = string_data(expand_environment(leading_string(content)));
      found = REG_SZ;
    }
    // RRF_RT_ANY skips the test, since filter_bit gives 0 for types without a flag and they would
    // be turned away.
    if (wanted != RRF_RT_ANY && !(filter_bit(found) & wanted)) return ERROR_UNSUPPORTED_TYPE;
    if (found == REG_SZ || found == REG_EXPAND_SZ || found == REG_MULTI_SZ) terminate(found, content);
    if (type) *type = found;
    return hand_out(content, static_cast<BYTE*>(data), bytes);
  });
}

LSTATUS bmRegSetValueEx(HKEY key, LPCWSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data, DWORD bytes) {
  return guarded([&] {
    std::wstring_view name = value_name(valueName);
    // The limit counts characters without the terminator. Null data are accepted with a count of 0
    // and set an empty value.
    if ((!data && bytes) || name.size() > kMaxValueName || !valid_name(name)) return ERROR_INVALID_PARAMETER;
    Store& store = Store::get();
    OpenKey open;
    if (LSTATUS status = store.resolve(key, open)) return status;
    if (!allows(open.access, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    std::vector<BYTE> content(data, data + bytes);
    // The tree is copied before set_value changes it. Taken afterwards, the copy would already
    // hold the new value and commit would get no earlier state.
    Key before = store.root();
    set_value(*open.key, name, type, std::move(content));
    return store.commit(std::move(before));
  });
}

LSTATUS bmRegDeleteValue(HKEY key, LPCWSTR valueName) {
  return guarded([&] {
    Store& store = Store::get();
    OpenKey open;
    if (LSTATUS status = store.resolve(key, open)) return status;
    if (!allows(open.access, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    // A missing value is reported before the tree is copied, so a delete with nothing to do
    // commits nothing.
    if (!find_value(*open.key, value_name(valueName))) return ERROR_FILE_NOT_FOUND;
    Key before = store.root();
    remove_value(*open.key, value_name(valueName));
    return store.commit(std::move(before));
  });
}

LSTATUS bmRegEnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, DWORD* type, BYTE* data,
                       DWORD* bytes) {
  return guarded([&] {
    if (!name || !nameChars || reserved || (data && !bytes)) return ERROR_INVALID_PARAMETER;
    OpenKey open;
    if (LSTATUS status = Store::get().resolve(key, open)) return status;
    if (!allows(open.access, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    // index is a position in values. With three values 0 to 2 are valid, and 3 ends the caller's
    // loop.
    if (index >= open.key->values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& value = open.key->values[index];
    if (type) *type = value.type;
    // Strictly greater, to leave room for the terminator: a name of 4 characters needs room for 5.
    bool name_fits = *nameChars > value.name.size();
    bool data_fits = !data || *bytes >= value.data.size();
    // Both sizes are checked before either is copied, so a short buffer for one does not leave the
    // other filled in. The needed data size is reported even when just the name was too long.
    if (!name_fits || !data_fits) {
      if (!name_fits) *nameChars = static_cast<DWORD>(value.name.size() + 1);
      if (bytes) *bytes = static_cast<DWORD>(value.data.size());
      return ERROR_MORE_DATA;
    }
    (void)hand_out_name(value.name, name, nameChars);
    return hand_out(value.data, data, bytes);
  });
}
