// unit_format.h - distances and angles as text in the units of a drawing.
#pragma once

#include <string>

namespace brimlo::text {

/// A distance (inches for modes 3 and 4) as text. A mode outside 1..5 and a
/// precision outside 0..8 are clamped to the nearest valid value.
///   1 scientific     "1.5000E+01"    precision: decimals
///   2 decimal        "15.5000"       precision: decimals
///   3 engineering    "1'-3.5000\""   feet and decimal inches
///   4 architectural  "1'-3 1/2\""    feet and inches with a fraction of at
///                                    most 1/2^precision, "1'-1/2\"", "1'-0\""
///   5 fractional     "15 1/2"        a fraction of at most 1/2^precision,
///                                    "1/2", "15"
/// Fractions are reduced, a rounding carry moves into the next inch or foot,
/// a negative value is led by "-" unless it rounds to zero. A value that is
/// not finite is "inf", "-inf" or "nan".
std::wstring format_distance(double value, int mode, int precision);

/// An angle, normalised to [0, 2*pi), as text. A mode outside 0..4 and a
/// precision outside 0..8 are clamped to the nearest valid value.
///   0 decimal degrees  "45.0000"
///   1 degrees, minutes, seconds: precision 0 "45d", 1-2 "45d30'",
///     3-4 "45d30'0\"", 5-8 seconds with precision-4 decimals "45d30'0.0\""
///   2 grads            "50.0000g"
///   3 radians          "0.7854r"
///   4 surveyor's units, angle 0 pointing east and counter-clockwise: a
///     bearing from north or south towards east or west, its angle written as
///     in mode 1: "N 45d0' E"; due directions are "N", "E", "S", "W"
/// Degrees and grads that round up to a full turn are written as 0. A value
/// that is not finite is "nan".
std::wstring format_angle(double radians, int mode, int precision);

}  // namespace brimlo::text
