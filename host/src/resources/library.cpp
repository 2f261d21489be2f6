// library.cpp - finding a library's resource source and parsing it.
#include "resources/library.h"

#include <dlfcn.h>

#include <new>
#include <string_view>

#include "resources/library_abi.h"
#include "resources/parser.h"

namespace brimlo::res {

std::unique_ptr<ResourceTable> load_from_library(void* dl_handle, std::string& error) {
  // Cleared first, because an empty error beside a null result means that the library carries no
  // resources.
  error.clear();
  if (!dl_handle) {
    error = "no library";
    return nullptr;
  }
  auto source = reinterpret_cast<ResourceSourceFunction>(dlsym(dl_handle, kResourceSourceSymbol));
  if (!source) return nullptr;
  std::size_t size = 0;
  const char* text = source(&size);
  // Null with size 0 passes as an empty source; null with a length is an error.
  if (!text && size != 0) {
    error = "the library's resource source is missing";
    return nullptr;
  }
  // The table is owned here until parsing succeeds, so a failed parse or lack of memory frees it
  // and returns null.
  try {
    auto table = std::make_unique<ResourceTable>();
    if (!parse(std::string_view(text ? text : "", size), *table, error)) return nullptr;
    return table;
  } catch (const std::bad_alloc&) {
    error = "out of memory while reading the resources";
    return nullptr;
  }
}

}  // namespace brimlo::res
