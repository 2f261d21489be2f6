// geometry.h - points, the affine maps from an entity's coordinates to the plan
// view, and the axes of an ellipse given by two conjugate semi-diameters.
#pragma once

#include <cmath>
#include <numbers>

namespace brimlo::render {

struct Vec2 {
  double x = 0, y = 0;
};
struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
inline double length(Vec2 a) { return std::hypot(a.x, a.y); }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

/// Coordinates past this size are taken for bad input: a browser keeps them in
/// single precision and cannot place them.
inline constexpr double kMaxCoordinate = 1e15;
inline bool usable(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
inline bool usable(Vec2 p) { return usable(p.x) && usable(p.y); }

/// x' = a*x + c*y + e, y' = b*x + d*y + f (the order of SVG's matrix()).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Vec2 linear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  double det() const { return a * d - b * c; }

  static Affine translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotate(double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
  }
};

/// outer after inner.
inline Affine operator*(const Affine& o, const Affine& i) {
  return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,       o.a * i.c + o.c * i.d,
          o.b * i.c + o.d * i.d, o.a * i.e + o.c * i.f + o.e, o.b * i.e + o.d * i.f + o.f};
}

/// The world axes of an object coordinate system (the format's arbitrary-axis rule).
struct Ocs {
  Vec3 ax{1, 0, 0}, ay{0, 1, 0}, normal{0, 0, 1};

  explicit Ocs(Vec3 n) {
    double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!std::isfinite(len) || len < 1e-12) return;
    normal = {n.x / len, n.y / len, n.z / len};
    constexpr double kNear = 1.0 / 64.0;
    ax = std::fabs(normal.x) < kNear && std::fabs(normal.y) < kNear ? cross({0, 1, 0}, normal)
                                                                    : cross({0, 0, 1}, normal);
    double al = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
    ax = {ax.x / al, ax.y / al, ax.z / al};
    ay = cross(normal, ax);
  }
  /// The plan view of the plane at elevation z: object x, y to world x, y.
  Affine to_plan(double elevation) const {
    return {ax.x, ax.y, ay.x, ay.y, normal.x * elevation, normal.y * elevation};
  }
  /// A direction in the object plane, in the plan view.
  Vec2 plan_direction(double angle) const {
    double c = std::cos(angle), s = std::sin(angle);
    return {ax.x * c + ay.x * s, ax.y * c + ay.y * s};
  }
};

/// An ellipse's semi-axes and the rotation of its first axis, in degrees.
struct EllipseAxes {
  double rx = 0, ry = 0, rotation_deg = 0;
};

/// The axes of the ellipse c + u cos t + v sin t: the singular values of [u v].
inline EllipseAxes ellipse_axes(Vec2 u, Vec2 v) {
  // [u v][u v]^T = [[p q][q r]]; its eigenvectors are the axes.
  double p = u.x * u.x + v.x * v.x, q = u.x * u.y + v.x * v.y, r = u.y * u.y + v.y * v.y;
  double mean = (p + r) / 2, spread = std::hypot((p - r) / 2, q);
  double big = mean + spread, small = mean - spread;
  EllipseAxes out;
  out.rx = std::sqrt(big > 0 ? big : 0);
  out.ry = std::sqrt(small > 0 ? small : 0);
  out.rotation_deg = 0.5 * std::atan2(2 * q, p - r) * 180.0 / std::numbers::pi;
  return out;
}

}  // namespace brimlo::render
