// spline.h - points along a B-spline curve (rational or not) in the plan view,
// for drawing it as a polyline.
#pragma once

#include <vector>

#include "render/geometry.h"

namespace brimlo::render {

struct SplineData {
  int degree = 3;
  std::vector<double> knots;
  std::vector<Vec2> control;
  std::vector<double> weights;  ///< one per control point, or none
};

/// Points along the curve from its first to its last knot of the domain;
/// false when degree, knots, control points and weights do not fit together.
bool spline_points(const SplineData& spline, std::vector<Vec2>& out);

/// Points along a smooth curve through the given ones (a Catmull-Rom curve),
/// for splines that keep only their fit points.
void curve_through(const std::vector<Vec2>& fit, std::vector<Vec2>& out);

}  // namespace brimlo::render
