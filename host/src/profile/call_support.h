// call_support.h - what the registry calls share: no exception escapes, access
// checks and walking down a path of names.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "brimlo/bm_registry.h"
#include "profile/key_tree.h"

namespace brimlo::profile {

/// Runs a call's body; only allocation can throw inside it.
template <typename Body>
LSTATUS guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return ERROR_OUTOFMEMORY;
  }
}

inline bool allows(REGSAM granted, REGSAM needed) { return (granted & needed) == needed; }

/// The key names lead to from key, or null when one is missing; the folded
/// names are added to folded_path when given.
Key* walk(Key* key, const std::vector<std::wstring>& names, std::vector<std::wstring>* folded_path = nullptr);

/// Hands out data the way every reading call does: with out null only the
/// size; a smaller buffer gives ERROR_MORE_DATA and the size needed.
LSTATUS hand_out(const std::vector<BYTE>& data, BYTE* out, DWORD* bytes);

/// Copies a name and its terminator into a buffer of *chars characters; on
/// success *chars is the name's length, on ERROR_MORE_DATA the size needed.
LSTATUS hand_out_name(const std::wstring& name, wchar_t* out, DWORD* chars);

}  // namespace brimlo::profile
