// call_support.cpp - what the registry calls share.
#include "profile/call_support.h"

#include <cstring>

#include "support/text.h"

namespace brimlo::profile {

// Follows key paths downwards and copies data and names into callers' buffers under one set of
// size rules.
Key* walk(Key* key, const std::vector<std::wstring>& names, std::vector<std::wstring>* folded_path) {
  for (const auto& name : names) {
    std::wstring folded = text::folded(name);
    key = find_subkey(*key, folded);
    if (!key) return nullptr;
    if (folded_path) folded_path->push_back(std::move(folded));
  }
  return key;
}

LSTATUS hand_out(const std::vector<BYTE>& data, BYTE* out, DWORD* bytes) {
  auto size = static_cast<DWORD>(data.size());
  // bytes may be null only when out is null too.
  if (out && *bytes < size) {
    *bytes = size;
    return ERROR_MORE_DATA;
  }
  if (out && size) std::memcpy(out, data.data(), size);
  if (bytes) *bytes = size;
  return ERROR_SUCCESS;
}

LSTATUS hand_out_name(const std::wstring& name, wchar_t* out, DWORD* chars) {
  auto size = static_cast<DWORD>(name.size());
  // Equality is too small as well, because the terminator needs a place: a 5-character name with
  // *chars at 5 fails and sets it to 6.
  if (*chars <= size) {
    *chars = size + 1;
    return ERROR_MORE_DATA;
  }
  std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
  *chars = size;
  return ERROR_SUCCESS;
}

}  // namespace brimlo::profile
