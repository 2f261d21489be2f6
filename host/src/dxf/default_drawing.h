// default_drawing.h - the DXF text of a new drawing.
#pragma once

#include <string>

namespace brimlo::dxf {

/// A new drawing: layer "0"; the linetypes ByBlock, ByLayer and Continuous;
/// the Standard text and dimension styles; model space and one paper-space
/// layout with their blocks and layout objects; the root dictionaries and the
/// plot-style name "Normal". Named plot styles, so that layers carry theirs.
std::string default_drawing_text();

}  // namespace brimlo::dxf
