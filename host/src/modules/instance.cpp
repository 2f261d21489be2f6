// instance.cpp - a loaded library's handle: out of line so that the resource
// table's type is complete where the handle is destroyed.
#include "modules/instance.h"

#include "resources/resource_table.h"

namespace brimlo::mod {

// The dynamic loader's handle stays open: the loader closes it once nothing
// of the library is in use.
Instance::Instance() = default;
Instance::~Instance() = default;

}  // namespace brimlo::mod
