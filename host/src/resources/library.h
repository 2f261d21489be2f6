// library.h - the resources of a loaded shared object.
#pragma once

#include <memory>
#include <string>

#include "resources/resource_table.h"

namespace brimlo::res {

/// Parses the resources that the library dl_handle (from dlopen) carries.
/// Null with an empty error when it carries none; null with the reason
/// ("line N: ..." for a fault of its source) when they cannot be read.
std::unique_ptr<ResourceTable> load_from_library(void* dl_handle, std::string& error);

}  // namespace brimlo::res
