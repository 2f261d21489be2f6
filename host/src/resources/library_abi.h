// library_abi.h - the one function a resource library exports: its resource
// source text. Shared by the host's loader and the libraries' build, which
// links nothing of the host.
#pragma once

#include <cstddef>

extern "C" {
/// The resource source (UTF-8, not terminated); its length in bytes goes to size.
const char* brimlo_resource_source(std::size_t* size);
}

namespace brimlo::res {

inline constexpr const char* kResourceSourceSymbol = "brimlo_resource_source";
using ResourceSourceFunction = const char* (*)(std::size_t*);

}  // namespace brimlo::res
