// extension_chain.h - host-internal access to the chain of extension libraries.
#pragma once

#include <vector>

#include "brimlo/win_types.h"

namespace brimlo::afx {

/// Where resources are looked up, in order: the current resource handle, then
/// each extension library's resource library in creation order; no nulls and
/// no handle twice.
std::vector<HINSTANCE> resource_search_order();

/// Deletes the CDynLinkLibrary objects made for a library; the host calls it
/// when it unloads that library.
void release_libraries_of(HMODULE module);

}  // namespace brimlo::afx
