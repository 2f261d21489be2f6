// instance.h - what a library handle (HINSTANCE) stands for inside the host:
// a shared object the host loaded, with the resources it carries.
#pragma once

#include <memory>
#include <string>

#include "brimlo/win_types.h"

namespace brimlo::res {
class ResourceTable;
}

namespace brimlo::mod {

struct Instance {
  Instance();
  ~Instance();
  std::string path;  ///< full path of the file, UTF-8
  void* dl = nullptr;  ///< the dynamic loader's handle; null for the host program itself
  std::unique_ptr<res::ResourceTable> resources;  ///< null when the library holds none
};

inline Instance* from_handle(HINSTANCE handle) { return reinterpret_cast<Instance*>(handle); }
inline HINSTANCE to_handle(Instance* instance) { return reinterpret_cast<HINSTANCE>(instance); }

}  // namespace brimlo::mod
