// Distances and angles as text in each of the drawing units.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "support/unit_format.h"

namespace {

using brimlo::text::format_angle;
using brimlo::text::format_distance;

// format_angle takes radians, while the cases are easier to read in degrees.
constexpr double degrees(double d) { return d * std::numbers::pi / 180; }

TEST(TextUnitFormat, DistancesInEachMode) {
  const struct {
    double value;
    int mode;
    // Held to 0 through 8: 12 gives eight decimals and -1 gives none.
    int precision;
    const wchar_t* text;
  } cases[] = {
      {15, 1, 4, L"1.5000E+01"},
      {-0.00015, 1, 2, L"-1.50E-04"},
      {0, 1, 0, L"0E+00"},
      {15.5, 2, 4, L"15.5000"},
      {-15.5, 2, 1, L"-15.5"},
      {-0.001, 2, 2, L"0.00"},  // no negative zero
      {1.0 / 3, 2, 8, L"0.33333333"},
      {15.5, 3, 4, L"1'-3.5000\""},
      {-15.5, 3, 1, L"-1'-3.5\""},
      {6, 3, 0, L"0'-6\""},
      {11.99996, 3, 4, L"1'-0.0000\""},  // rounding carries into the foot
      {35.99996, 3, 4, L"3'-0.0000\""},
      {-11.99996, 3, 4, L"-1'-0.0000\""},
      {15.5, 4, 1, L"1'-3 1/2\""},
      {15.5, 4, 4, L"1'-3 1/2\""},  // reduced
      {15.3, 4, 4, L"1'-3 5/16\""},
      {12.5, 4, 2, L"1'-1/2\""},
      {11.99, 4, 4, L"1'-0\""},
      {-15.25, 4, 2, L"-1'-3 1/4\""},
      {-0.01, 4, 2, L"0'-0\""},
      {15.4, 4, 0, L"1'-3\""},
      {15.5, 5, 4, L"15 1/2"},
      {0.75, 5, 2, L"3/4"},
      {-0.75, 5, 2, L"-3/4"},
      {2.999, 5, 3, L"3"},
      {15.06, 5, 3, L"15"},
      {15.5, 9, 4, L"15 1/2"},      // mode clamped to 5
      {15.5, 0, 4, L"1.5500E+01"},  // mode clamped to 1
      {1.0 / 3, 2, 12, L"0.33333333"},
      {15.4, 2, -1, L"15"},
      {std::numeric_limits<double>::infinity(), 2, 4, L"inf"},
      {-std::numeric_limits<double>::infinity(), 3, 4, L"-inf"},
      {std::numeric_limits<double>::quiet_NaN(), 4, 2, L"nan"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_distance(c.value, c.mode, c.precision), c.text)
        << c.value << " mode " << c.mode << " precision " << c.precision;
}

// Angles are brought into one turn, so -90 shows as 270, and one that rounds up to a full turn
// shows as 0. In mode 1 precision 0 stops at degrees, 2 at minutes and 4 at seconds; 5 adds a
// decimal. Mode 4 measures from north or south: 200.5 lies 69.5 degrees from south at 270, hence S
// 69d30' W.
TEST(TextUnitFormat, AnglesInEachMode) {
  const struct {
    double radians;
    int mode;
    int precision;
    const wchar_t* text;
  } cases[] = {
      {degrees(45), 0, 4, L"45.0000"},
      {degrees(-90), 0, 2, L"270.00"},
      {degrees(450), 0, 0, L"90"},
      {2 * std::numbers::pi - 1e-9, 0, 2, L"0.00"},  // rounds to a full turn
      {degrees(45.5), 1, 4, L"45d30'0\""},
      {degrees(45.5), 1, 2, L"45d30'"},
      {degrees(45.5), 1, 0, L"46d"},
      {degrees(45.5 + 0.5 / 3600), 1, 5, L"45d30'0.5\""},
      {degrees(10 + 59.0 / 60 + 59.99 / 3600), 1, 4, L"11d0'0\""},
      {degrees(359.99999), 1, 4, L"0d0'0\""},
      {degrees(45), 2, 4, L"50.0000g"},
      {degrees(-45), 2, 1, L"350.0g"},
      {degrees(45), 3, 4, L"0.7854r"},
      {degrees(-45), 3, 4, L"5.4978r"},
      {degrees(45), 4, 2, L"N 45d0' E"},
      {degrees(100), 4, 2, L"N 10d0' W"},
      {degrees(200.5), 4, 2, L"S 69d30' W"},
      {degrees(300), 4, 4, L"S 30d0'0\" E"},
      {0, 4, 2, L"E"},
      {degrees(90), 4, 4, L"N"},
      {degrees(180), 4, 0, L"W"},
      {degrees(-90), 4, 2, L"S"},
      {degrees(89.9999), 4, 2, L"N"},  // rounds onto due north
      {degrees(45), 7, 2, L"N 45d0' E"},    // mode clamped to 4
      {degrees(45), -1, 9, L"45.00000000"},  // mode 0, precision 8
      {std::numeric_limits<double>::quiet_NaN(), 0, 2, L"nan"},
      {std::numeric_limits<double>::infinity(), 1, 2, L"nan"},
  };
  // Unlike a distance, an infinite angle gives nan, because it has no place within a turn.
  for (const auto& c : cases)
    EXPECT_EQ(format_angle(c.radians, c.mode, c.precision), c.text)
        << c.radians << " mode " << c.mode << " precision " << c.precision;
}

}  // namespace
