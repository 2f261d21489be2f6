// scene.cpp - collecting the view's shapes and their extents.
#include "render/scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace brimlo::render {

namespace {
// Gathers what is drawn into flat shared arrays: an entry in items says where its numbers start in
// nums, and for paths and text also where its commands or lines start. Paths are built in steps
// between begin_path and end_path, which keeps the path or cuts the arrays back; the other shapes
// are checked first and then appended at once. Kept shapes widen bounds, and clip_endless_lines
// cuts its lines to those extents, so it belongs after the other shapes.
constexpr double kPi = std::numbers::pi;

Vec2 on_ellipse(Vec2 c, Vec2 u, Vec2 v, double t) { return c + u * std::cos(t) + v * std::sin(t); }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): a two-byte letter counts
// once.
std::size_t code_points(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}
}  // namespace

// Remembers where the arrays end, so end_path can cut back to here. There is one set of marks, so
// paths cannot nest, and no other shape may be added before end_path.
void Scene::begin_path() {
  ok_ = true;
  path_nums_ = nums.size();
  path_ops_ = ops.size();
  path_bounds_ = {};
}

// An unusable point is stored all the same, which keeps nums in step with ops; the flag makes
// end_path drop the whole path.
void Scene::put(Vec2 p) {
  if (!usable(p)) ok_ = false;
  nums.push_back(p.x);
  nums.push_back(p.y);
  path_bounds_.add(p);
}

void Scene::move_to(Vec2 p) {
  ops.push_back(Op::kMove);
  put(p);
}

void Scene::line_to(Vec2 p) {
  ops.push_back(Op::kLine);
  put(p);
}

void Scene::close_path() { ops.push_back(Op::kClose); }

void Scene::arc(Vec2 c, Vec2 u, Vec2 v, double t0, double t1, bool move_first) {
  if (!usable(c) || !usable(u) || !usable(v) || !std::isfinite(t0) || !std::isfinite(t1)) {
    ok_ = false;
    return;
  }
  if (move_first) move_to(on_ellipse(c, u, v, t0));
  // The sign gives the direction. Three quarters of a turn makes two pieces; the 1e-9 keeps a full
  // turn that rounds slightly high at two, and a zero span still makes one.
  double span = t1 - t0;
  // SVG arcs are drawn in pieces of at most half a turn: one endpoint pair
  // then names one arc, whatever the rounding of the numbers written.
  int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(span) / kPi - 1e-9)));
  EllipseAxes axes = ellipse_axes(u, v);
  // Rising t turns counter-clockwise only while u to v does. With u = (1, 0) and v = (0, -1), as
  // after mirroring, a positive span gives 0.
  bool counter_clockwise = (span > 0) == (u.x * v.y - u.y * v.x > 0);
  for (int i = 1; i <= pieces; ++i) {
    // The last piece ends on t1 itself, so no rounding from the division moves the end point.
    double t = i == pieces ? t1 : t0 + span * i / pieces;
    ops.push_back(Op::kArc);
    nums.insert(nums.end(), {axes.rx, axes.ry, axes.rotation_deg, 0.0, counter_clockwise ? 1.0 : 0.0});
    put(on_ellipse(c, u, v, t));
  }
  // Extents: the points where x or y turns within the arc.
  double lo = std::min(t0, t1), hi = std::max(t0, t1);
  // x turns where tan t = v.x / u.x, y likewise, and again every half turn. For a unit circle from
  // 45 to 135 degrees, y has base 90, which is added; the next turn of x, at 180, lies past the
  // end.
  for (double base : {std::atan2(v.x, u.x), std::atan2(v.y, u.y)}) {
    double first = std::ceil((lo - base) / kPi);
    // A full turn holds at most three such points, when both of its ends are among them.
    for (int k = 0; k < 3 && base + (first + k) * kPi <= hi; ++k)
      path_bounds_.add(on_ellipse(c, u, v, base + (first + k) * kPi));
  }
}

std::uint32_t Scene::stroke_index(const Stroke& stroke) {
  if (stroke.dash < 0 && stroke.weight == 0 && stroke.width == 0) return 0;
  // The index offered is the place the stroke would take, so a new one must be pushed before
  // anything else is; a known key keeps its old index.
  auto [it, added] = stroke_ids_.emplace(stroke.key(), static_cast<std::uint32_t>(strokes.size()));
  if (added) strokes.push_back(stroke);
  return it->second;
}

void Scene::end_path(std::uint32_t layer, std::uint32_t rgb, std::uint32_t stroke) {
  std::size_t n = ops.size() - path_ops_;
  // A lone move draws nothing, so fewer than two commands count as no path.
  if (!ok_ || n < 2 || path_bounds_.empty) {
    nums.resize(path_nums_);
    ops.resize(path_ops_);
    return;
  }
  items.push_back({Shape::kPath, Anchor::kStart, layer, rgb, static_cast<std::uint32_t>(path_nums_),
                   static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(path_ops_), stroke});
  bounds.add({path_bounds_.min_x, path_bounds_.min_y});
  bounds.add({path_bounds_.max_x, path_bounds_.max_y});
}

void Scene::circle(Vec2 c, double r, std::uint32_t layer, std::uint32_t rgb, std::uint32_t stroke) {
  if (!usable(c) || !usable(r) || r <= 0) return;
  // The start in nums is read before the numbers go in.
  items.push_back({Shape::kCircle, Anchor::kStart, layer, rgb, static_cast<std::uint32_t>(nums.size()), 1, 0, stroke});
  nums.insert(nums.end(), {c.x, c.y, r});
  bounds.add({c.x - r, c.y - r});
  bounds.add({c.x + r, c.y + r});
}

void Scene::polygon(const Vec2* points, std::size_t n, std::uint32_t layer, std::uint32_t rgb) {
  if (n < 3 || !std::all_of(points, points + n, [](Vec2 p) { return usable(p); })) return;
  items.push_back({Shape::kPolygon, Anchor::kStart, layer, rgb, static_cast<std::uint32_t>(nums.size()),
                   static_cast<std::uint32_t>(n)});
  for (std::size_t i = 0; i < n; ++i) {
    nums.push_back(points[i].x);
    nums.push_back(points[i].y);
    bounds.add(points[i]);
  }
}

void Scene::point(Vec2 p, std::uint32_t layer, std::uint32_t rgb) {
  if (!usable(p)) return;
  items.push_back({Shape::kPoint, Anchor::kStart, layer, rgb, static_cast<std::uint32_t>(nums.size()), 1});
  nums.insert(nums.end(), {p.x, p.y});
  bounds.add(p);
}

void Scene::text(const TextFrame& f, const std::vector<std::string>& text_lines, std::uint32_t layer,
                 std::uint32_t rgb) {
  if (text_lines.empty() || !usable(f.origin) || !usable(f.x_axis) || !usable(f.down) || !usable(f.size) ||
      f.size <= 0 || !usable(f.first_baseline) || !usable(f.line_step))
    return;
  // Extents of a box around the lines of average glyphs.
  Bounds box;
  for (std::size_t i = 0; i < text_lines.size(); ++i) {
    double w = kGlyphWidth * f.size * static_cast<double>(code_points(text_lines[i]));
    // Ten characters at size 2 are taken as 12 wide: from 0, from -6 or from -12 by anchor.
    double x0 = f.anchor == Anchor::kStart ? 0 : f.anchor == Anchor::kMiddle ? -w / 2 : -w;
    double base = f.first_baseline + f.line_step * static_cast<double>(i);
    for (double x : {x0, x0 + w})
      for (double y : {base - 0.75 * f.size, base + 0.25 * f.size}) box.add(f.origin + f.x_axis * x + f.down * y);
  }
  // Usable inputs can still multiply into corners that are not.
  if (!usable(Vec2{box.min_x, box.min_y}) || !usable(Vec2{box.max_x, box.max_y})) return;
  items.push_back({Shape::kText, f.anchor, layer, rgb, static_cast<std::uint32_t>(nums.size()),
                   static_cast<std::uint32_t>(text_lines.size()), static_cast<std::uint32_t>(lines.size())});
  nums.insert(nums.end(), {f.x_axis.x, f.x_axis.y, f.down.x, f.down.y, f.origin.x, f.origin.y, f.size, f.first_baseline,
                           f.line_step});
  lines.insert(lines.end(), text_lines.begin(), text_lines.end());
  bounds.add({box.min_x, box.min_y});
  bounds.add({box.max_x, box.max_y});
}

}  // namespace brimlo::render

namespace brimlo::render {

namespace {
/// The part of p + t d, t in [lo, hi], inside the box (Liang-Barsky); false when none.
bool clip(Vec2 p, Vec2 d, const Bounds& box, double& lo, double& hi) {
  // Each row is {q, r}, and the point is inside that edge while t * q <= r.
  const double edges[4][2] = {
      {-d.x, p.x - box.min_x}, {d.x, box.max_x - p.x}, {-d.y, p.y - box.min_y}, {d.y, box.max_y - p.y}};
  for (const auto& [q, r] : edges) {
    // Parallel to this edge: the line is wholly inside or outside it.
    if (q == 0) {
      if (r < 0) return false;
      continue;
    }
    double t = r / q;
    // Negative q enters, positive leaves. From x = 0 along +x, a box from 2 to 5 gives lo = 2 and
    // hi = 5.
    if (q < 0)
      lo = std::max(lo, t);
    else
      hi = std::min(hi, t);
  }
  return lo < hi;
}
}  // namespace

void Scene::clip_endless_lines(double margin) {
  if (endless.empty()) return;
  if (bounds.empty)
    for (const EndlessLine& line : endless) bounds.add(line.base);
  Bounds box = bounds;
  // As the view's box: extents of no size are shown one unit wide.
  double size = std::max(box.max_x - box.min_x, box.max_y - box.min_y);
  if (!(size > 0)) size = 1;
  box.min_x -= size * margin;
  box.min_y -= size * margin;
  box.max_x += size * margin;
  box.max_y += size * margin;
  // end_path widens bounds with each segment; this copy undoes that at the end.
  Bounds kept = bounds;
  for (const EndlessLine& line : endless) {
    double length = std::hypot(line.direction.x, line.direction.y);
    if (!(length > 0) || !usable(line.base)) continue;
    // At unit length, lo and hi are distances from the base.
    Vec2 d = line.direction * (1 / length);
    double lo = line.both_ways ? -std::numeric_limits<double>::infinity() : 0;
    double hi = std::numeric_limits<double>::infinity();
    if (!clip(line.base, d, box, lo, hi)) continue;
    begin_path();
    move_to(line.base + d * lo);
    line_to(line.base + d * hi);
    end_path(line.layer, line.rgb, line.stroke);
  }
  bounds = kept;
}

}  // namespace brimlo::render
