// svg_writer.h - a scene as an SVG document: extents as the viewBox, one group
// per layer, compact numbers.
#pragma once

#include <string>

#include "render/scene.h"

namespace brimlo::render {

/// The box shown when nothing is drawn: 0..100 on both axes.
inline constexpr double kEmptyExtent = 100;
/// Margin around the extents, as a share of their larger side.
inline constexpr double kMargin = 0.02;

std::string svg_document(const Scene& scene);

/// The K of a text's class "tzK": 64 plus the power of two at or below its
/// height in drawing units, within 0..127 (0 for no height).
int height_class(double height);

}  // namespace brimlo::render
