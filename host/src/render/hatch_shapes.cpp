// hatch_shapes.cpp - the outline of a HATCH: its boundary paths, polylines and
// edges (lines, arcs, elliptic arcs, splines), as one path.
#include <cmath>
#include <numbers>

#include "render/entity_shapes.h"
#include "render/spline.h"

namespace brimlo::render {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

/// Walks the boundary data tag by tag; every read past the end or of an
/// unexpected code leaves it failed, and the hatch keeps the paths before.
class Cursor {
 public:
  Cursor(const std::vector<dxf::RawTag>& tags, std::size_t at) : tags_(tags), at_(at) {}
  bool at(int code) const { return at_ < tags_.size() && tags_[at_].code == code; }
  bool next_is(int code) const { return at_ + 1 < tags_.size() && tags_[at_ + 1].code == code; }
  bool done() const { return at_ >= tags_.size(); }
  /// The value of the tag here if it has that code (then moves on).
  bool take(int code, double& out) {
    if (!at(code)) return false;
    double v = 0;
    bool ok = parse_real(tags_[at_].value, v);
    ++at_;
    out = ok ? v : std::nan("");
    return true;
  }
  double real(int code) {
    double v = std::nan("");
    if (!take(code, v)) failed_ = true;
    return v;
  }
  long integer(int code) {
    long v = 0;
    if (!at(code) || !parse_int(tags_[at_].value, v)) failed_ = true;
    if (at(code)) ++at_;
    return v;
  }
  void skip(int code) {
    while (at(code)) ++at_;
  }
  bool failed() const { return failed_; }
  bool find(int code) {
    while (at_ < tags_.size() && tags_[at_].code != code) ++at_;
    return !done();
  }

 private:
  const std::vector<dxf::RawTag>& tags_;
  std::size_t at_;
  bool failed_ = false;
};

/// The parameter of an ellipse point at an angle from its major axis.
double angle_to_param(double ratio, double angle) { return std::atan2(std::sin(angle) / ratio, std::cos(angle)); }
}  // namespace

void ShapeMaker::hatch(const EntityTags& t, const Affine& m, Pen pen) {
  Cursor in(t.tags(), t.body());
  // The elevation point precedes the loops; its x and y are zero.
  double elevation = 0;
  if (const dxf::RawTag* z = t.find(30)) parse_real(z->value, elevation);
  if (!usable(elevation)) elevation = 0;
  Affine to_plan = m * Ocs(t.normal()).to_plan(elevation);

  if (!in.find(91)) return;
  long loops = in.integer(91);
  scene_.begin_path();
  Vec2 last{};
  bool have_last = false;
  // Whether an edge starting at p continues the one before.
  auto joins = [&](Vec2 p) { return have_last && length(p - last) <= 1e-9 * std::max(1.0, length(p)); };
  for (long loop = 0; loop < loops && !in.failed() && in.at(92); ++loop) {
    long flags = in.integer(92);
    have_last = false;
    if (flags & 2) {
      bool has_bulge = in.integer(72) != 0;
      in.integer(73);
      long count = in.integer(93);
      vertices_.clear();
      for (long i = 0; i < count && !in.failed() && in.at(10); ++i) {
        Vertex v{{in.real(10), in.real(20)}, 0};
        if (has_bulge && in.at(42)) v.bulge = in.real(42);
        if (usable(v.p)) vertices_.push_back(v);
      }
      if (vertices_.size() >= 2) bulged(to_plan, vertices_, true);
    } else {
      long edges = in.integer(93);
      for (long e = 0; e < edges && !in.failed() && in.at(72); ++e) {
        long type = in.integer(72);
        if (type == 1) {
          Vec2 a{in.real(10), in.real(20)}, b{in.real(11), in.real(21)};
          if (in.failed()) break;
          if (!joins(a)) scene_.move_to(to_plan.apply(a));
          scene_.line_to(to_plan.apply(b));
          last = b;
        } else if (type == 2 || type == 3) {
          Vec2 c{in.real(10), in.real(20)}, u;
          double ratio = 1;
          if (type == 3) {
            u = {in.real(11), in.real(21)};
            ratio = in.real(40);
          } else {
            u = {in.real(40), 0};
          }
          double a0 = in.real(50) * kDegree, a1 = in.real(51) * kDegree;
          bool ccw = in.at(73) ? in.integer(73) != 0 : true;
          if (in.failed() || !usable(ratio) || ratio <= 0) break;
          Vec2 v{-u.y * ratio, u.x * ratio};
          // A clockwise edge keeps its angles mirrored: it runs from -start to -end.
          if (!ccw) {
            a0 = -a0;
            a1 = -a1;
          }
          if (type == 3) {
            a0 = angle_to_param(ratio, a0);
            a1 = angle_to_param(ratio, a1);
          }
          if (ccw) {
            while (a1 <= a0) a1 += 2 * kPi;
          } else {
            while (a1 >= a0) a1 -= 2 * kPi;
          }
          Vec2 start = c + u * std::cos(a0) + v * std::sin(a0);
          conic(to_plan, c, u, v, a0, a1, !joins(start));
          last = c + u * std::cos(a1) + v * std::sin(a1);
        } else if (type == 4) {
          SplineData s;
          s.degree = static_cast<int>(in.integer(94));
          bool rational = in.integer(73) != 0;
          in.integer(74);
          long knots = in.integer(95), controls = in.integer(96);
          for (long i = 0; i < knots && in.at(40); ++i) s.knots.push_back(in.real(40));
          for (long i = 0; i < controls && in.at(10); ++i) {
            s.control.push_back({in.real(10), in.real(20)});
            if (rational && in.at(42)) s.weights.push_back(in.real(42));
          }
          // Fit data follows in newer files: 97 with a count, then 11/21 points and tangents.
          if (in.at(97) && (in.next_is(11) || in.next_is(97) || in.next_is(12))) {
            long fits = in.integer(97);
            for (long i = 0; i < fits && in.at(11); ++i) {
              in.real(11);
              in.real(21);
            }
            if (in.at(12)) {
              in.real(12);
              in.real(22);
            }
            if (in.at(13)) {
              in.real(13);
              in.real(23);
            }
          }
          if (in.failed()) break;
          if (!spline_points(s, points_)) points_ = s.control;
          std::erase_if(points_, [](Vec2 p) { return !usable(p); });
          if (points_.size() < 2) continue;
          if (!joins(points_.front())) scene_.move_to(to_plan.apply(points_.front()));
          for (std::size_t i = 1; i < points_.size(); ++i) scene_.line_to(to_plan.apply(points_[i]));
          last = points_.back();
        } else {
          break;
        }
        have_last = true;
      }
    }
    // The source objects of the loop: a count and their handles.
    if (in.at(97)) {
      in.integer(97);
      in.skip(330);
    }
  }
  scene_.end_path(pen.layer, pen.rgb);
}

}  // namespace brimlo::render
