// header_fields.h - the header variables the host models, read from the tags
// of the HEADER section.
#pragma once

#include <span>

#include "dxf/tokenizer.h"

namespace brimlo::dxf {

struct LoadContext;

/// Reads the variables from the section's tags (after its name); false with
/// the fault set on a malformed handle seed.
bool read_header_fields(std::span<const RawTag> tags, LoadContext& ctx);

}  // namespace brimlo::dxf
