// resource_source.cpp - a module's resource library (StratmapRes.dll,
// BmStdRes.dll): carries the resource source text named by
// RESOURCE_SOURCE_FILE as read-only data; the host parses it when it loads
// the library.
#include "resources/library_abi.h"

#ifndef RESOURCE_SOURCE_FILE
#error "RESOURCE_SOURCE_FILE names the resource source to embed"
#endif

// The text is assembled straight from the file, so it needs no escaping and
// the build tracks the file as a dependency of this object.
asm(".pushsection .rodata.resource_source, \"a\"\n"
    ".globl resource_source_begin\n"
    ".hidden resource_source_begin\n"
    "resource_source_begin:\n"
    ".incbin \"" RESOURCE_SOURCE_FILE
    "\"\n"
    ".globl resource_source_end\n"
    ".hidden resource_source_end\n"
    "resource_source_end:\n"
    ".popsection\n");

extern "C" {
extern const char resource_source_begin[];
extern const char resource_source_end[];
}

extern "C" __attribute__((visibility("default"))) const char* brimlo_resource_source(std::size_t* size) {
  *size = static_cast<std::size_t>(resource_source_end - resource_source_begin);
  return resource_source_begin;
}
