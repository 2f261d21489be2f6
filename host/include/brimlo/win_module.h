// win_module.h - loaded libraries: their file names, and the handle of the
// library some code belongs to.
#pragma once

#include "brimlo/win_types.h"

/// Copies the full path of a loaded library (the program for null) into
/// buffer, truncated to size - 1 characters; returns the characters copied,
/// 0 on failure (unknown handle, no buffer).
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

/// The loaded library (module or program) whose code or data holds address;
/// null when the host did not load it.
HMODULE bmrxInstanceOfAddress(const void* address);

/// The library this code is compiled into. Internal linkage on purpose: every
/// library gets its own copy, anchored in its own data.
static inline HMODULE BmThisModule() {
  static const char anchor = 0;
  return bmrxInstanceOfAddress(&anchor);
}
