// resource_source.cpp - StratmapRes.dll: carries the resource source text
// as read-only data; the host parses it when it loads the library.
#include "resources/library_abi.h"

#ifndef STRATMAP_RES_SOURCE
#error "STRATMAP_RES_SOURCE names the resource source to embed"
#endif

// The text is assembled straight from the file, so it needs no escaping and
// the build tracks the file as a dependency of this object.
asm(".pushsection .rodata.stratmap_res, \"a\"\n"
    ".globl stratmap_res_begin\n"
    ".hidden stratmap_res_begin\n"
    "stratmap_res_begin:\n"
    ".incbin \"" STRATMAP_RES_SOURCE
    "\"\n"
    ".globl stratmap_res_end\n"
    ".hidden stratmap_res_end\n"
    "stratmap_res_end:\n"
    ".popsection\n");

extern "C" {
extern const char stratmap_res_begin[];
extern const char stratmap_res_end[];
}

extern "C" __attribute__((visibility("default"))) const char* brimlo_resource_source(std::size_t* size) {
  *size = static_cast<std::size_t>(stratmap_res_end - stratmap_res_begin);
  return stratmap_res_begin;
}
