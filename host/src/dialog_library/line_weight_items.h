// line_weight_items.h - the entries of a line-weight box: BYLAYER, BYBLOCK,
// Default and the standard weights, with their texts in the user's units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimlo::uilib {

/// The 24 standard weights in hundredths of a millimetre, ascending.
const std::vector<std::int32_t>& standard_line_weights();

/// "ByLayer", "ByBlock", "Default", or the weight in millimetres ("0.25 mm",
/// LWUNITS 1) or inches ("0.010\"", LWUNITS 0).
std::wstring line_weight_text(std::int32_t weight, int lwunits);

}  // namespace brimlo::uilib
