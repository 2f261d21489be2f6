// script_reader_fuzz.cpp - libFuzzer target for the script reader: any text
// either fails with a reason or reads into values whose printed form reads
// back and prints the same (reals print with 6 digits, so the values may not
// be equal).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/printer.h"
#include "script/reader.h"
#include "support/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text = brimlo::text::widen(std::string_view(reinterpret_cast<const char*>(data), size));
  brimlo::script::ReadOutcome first = brimlo::script::read_expressions(text);
  if (!first.ok) {
    if (first.error.empty()) std::abort();
    return 0;
  }
  std::wstring printed;
  for (const auto& v : first.values) printed += brimlo::script::print_form(v) + L" ";
  brimlo::script::ReadOutcome again = brimlo::script::read_expressions(printed);
  if (!again.ok || again.values.size() != first.values.size()) std::abort();
  std::wstring reprinted;
  for (const auto& v : again.values) reprinted += brimlo::script::print_form(v) + L" ";
  if (reprinted != printed) std::abort();
  return 0;
}
