// resource_parser_fuzz.cpp - libFuzzer target for the resource parser: any
// text either parses or fails with a line-numbered reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "resources/parser.h"
#include "resources/resource_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brimlo::res::ResourceTable table;
  std::string error;
  if (!brimlo::res::parse(std::string_view(reinterpret_cast<const char*>(data), size), table, error) &&
      error.rfind("line ", 0) != 0)
    std::abort();
  return 0;
}
