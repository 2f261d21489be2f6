// host_folder.cpp - the folder of the host's library.
#include "support/host_folder.h"

#include <dlfcn.h>

#include <filesystem>

namespace brimlo::io {

// Asks the dynamic loader which library contains this very function and returns that library's
// folder, using the loader's path as given if it cannot be resolved.
std::string host_folder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&host_folder), &info) == 0 || !info.dli_fname) return "";
  std::error_code ec;
  std::filesystem::path library = std::filesystem::weakly_canonical(info.dli_fname, ec);
  return (ec ? std::filesystem::path(info.dli_fname) : library).parent_path().string();
}

}  // namespace brimlo::io
