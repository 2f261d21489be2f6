// dxf_reader_fuzz.cpp - libFuzzer target for the DXF reader: any bytes either
// fail to read or read, write and read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/store.h"
#include "dxf/reader.h"
#include "dxf/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brimlo::db::Store store(nullptr);
  brimlo::dxf::ReadResult r = brimlo::dxf::parse(std::string(reinterpret_cast<const char*>(data), size), store);
  if (r.status != Brim::eOk) return 0;
  // As saveAs does: make the store consistent, then write it.
  brimlo::dxf::prepare_for_write(store);
  brimlo::dxf::StringSink sink;
  brimlo::dxf::write(store, sink);
  brimlo::db::Store again(nullptr);
  brimlo::dxf::ReadResult back = brimlo::dxf::parse(sink.text, again);
  if (back.status != Brim::eOk) {
    std::fprintf(stderr, "written drawing does not read back: status %d, line %zu: %s\n", back.status, back.line,
                 back.detail.c_str());
    std::abort();
  }
  return 0;
}
