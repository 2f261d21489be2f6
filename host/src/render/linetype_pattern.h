// linetype_pattern.h - a linetype's dashes as a stroke's dash array.
#pragma once

#include <string_view>
#include <vector>

namespace brimlo::render {

/// The dash array of a linetype record's text (its 49 groups: dashes
/// positive, gaps negative, dots zero): alternating dash and gap lengths,
/// starting with a dash, an even count; empty for a solid line (no dashes,
/// no gap, or numbers that are not usable). Shapes and texts of complex
/// linetypes keep the room of their element.
std::vector<double> dash_array(std::string_view record_text);

}  // namespace brimlo::render
