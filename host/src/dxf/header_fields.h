// header_fields.h - the header variables the host models, read from the tags
// of the HEADER section.
#pragma once

#include <span>
#include <string_view>

#include "db/units.h"
#include "dxf/tokenizer.h"

namespace brimlo::dxf {

struct LoadContext;

/// A unit setting of the header (group 70): out of range in a file, it keeps its default.
struct UnitSetting {
  std::string_view name;
  int db::DrawingUnits::*field;
  int low, high;
};
std::span<const UnitSetting> unit_settings();

/// Reads the variables from the section's tags (after its name); false with
/// the fault set on a malformed handle seed.
bool read_header_fields(std::span<const RawTag> tags, LoadContext& ctx);

}  // namespace brimlo::dxf
