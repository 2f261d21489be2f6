// entity_shapes.cpp - the shapes of lines, curves, polylines, fills, points and texts.
#include "render/entity_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "db/access.h"
#include "render/spline.h"
#include "render/text_content.h"

namespace brimlo::render {

using db::Access;

namespace {
// Turns one entity's tags into drawing calls on a shared Scene. add picks a maker by type name,
// while add_polyline takes polylines whose vertices are separate objects and sorts them into
// meshes, polyfaces and plain vertex lists. A maker looks its values up in the tags, combines the
// caller's map with the object coordinate system where the entity needs one, and emits paths,
// circles, polygons, texts or endless lines. Both kinds of vertex-list polyline meet in
// polyline_of_vertices, which chooses between an outline and bands. The buffers vertices_, points_
// and lines_ carry data between these steps and are refilled for each shape.
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
// Stands for a coordinate not read yet: usable() rejects it, so a point whose y never arrives is
// dropped instead of landing on y = 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
/// Font size per text height: a text's height is that of its capitals.
constexpr double kFontPerHeight = 1.4;
/// Below the baseline of a line of text, as a share of its height.
constexpr double kDescent = 0.3;

Vec2 xy(Vec3 p) { return {p.x, p.y}; }

// The tolerance is absolute up to 1 and relative above it: 1e-9 for values near 0.5, 1e-3 for
// values near 1e6.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

/// Calls `each` for the tags of the entity's own data, in order.
template <class Each>
void each_tag(const EntityTags& t, Each each) {
  const auto& tags = t.tags();
  for (std::size_t i = t.body(); i < tags.size(); ++i) each(tags[i]);
}

double real_of(const dxf::RawTag& tag) {
  double v = kNaN;
  parse_real(tag.value, v);
  return v;
}
}  // namespace

// Texts are handled first because their shown string differs: group 1 for TEXT and ATTRIB, the tag
// in group 2 for ATTDEF. The other types go through the table, and a type found in neither place
// draws nothing.
void ShapeMaker::add(std::string_view type, const EntityTags& t, const Affine& m, Pen pen) {
  if (type == "TEXT" || type == "ATTRIB") return add_text(type, t.text(1), t, m, pen);
  if (type == "ATTDEF") return add_text(type, t.text(2), t, m, pen);
  using Make = void (ShapeMaker::*)(const EntityTags&, const Affine&, Pen);
  struct Kind {
    std::string_view type;
    Make make;
  };
  static constexpr Kind kKinds[] = {
      {"LINE", &ShapeMaker::line},     {"LWPOLYLINE", &ShapeMaker::lwpolyline}, {"CIRCLE", &ShapeMaker::circle},
      {"ARC", &ShapeMaker::arc},       {"ELLIPSE", &ShapeMaker::ellipse},       {"SPLINE", &ShapeMaker::spline},
      {"MTEXT", &ShapeMaker::mtext},   {"HATCH", &ShapeMaker::hatch},           {"POINT", &ShapeMaker::point},
      {"SOLID", &ShapeMaker::solid},   {"TRACE", &ShapeMaker::solid},           {"3DFACE", &ShapeMaker::face},
      {"LEADER", &ShapeMaker::leader}, {"XLINE", &ShapeMaker::xline},           {"RAY", &ShapeMaker::ray},
  };
  for (const Kind& k : kKinds)
    if (k.type == type) return (this->*k.make)(t, m, pen);
}

// The centre takes the map's translation, the radius vectors must not. An affine map keeps the
// form c + u cos t + v sin t, so t0 and t1 stay valid even when m skews or mirrors.
void ShapeMaker::conic(const Affine& m, Vec2 c, Vec2 u, Vec2 v, double t0, double t1, bool move_first) {
  scene_.arc(m.apply(c), m.linear(u), m.linear(v), t0, t1, move_first);
}

void ShapeMaker::full_circle(const Affine& m, Vec2 c, double r, Pen pen) {
  if (!usable(r) || r <= 0) return;
  Vec2 u = m.linear({r, 0}), v = m.linear({0, r});
  double lu = length(u), lv = length(v);
  // Mapped radii of equal length at a right angle mean the circle is still a circle. Scaling by
  // (2, 2) turns r = 3 into a circle of radius 6; scaling by (2, 1) fails the test and is drawn as
  // a closed elliptic path.
  if (near(lu, lv) && std::fabs(u.x * v.x + u.y * v.y) <= 1e-9 * lu * lv) {
    scene_.circle(m.apply(c), lu, pen.layer, pen.rgb, pen.stroke);
    return;
  }
  scene_.begin_path();
  conic(m, c, {r, 0}, {0, r}, 0, 2 * kPi, true);
  scene_.close_path();
  scene_.end_path(pen.layer, pen.rgb, pen.stroke);
}

// The ends are world coordinates, so m applies without an object coordinate system; z is dropped.
void ShapeMaker::line(const EntityTags& t, const Affine& m, Pen pen) {
  Vec3 a, b;
  if (!t.point(10, a) || !t.point(11, b)) return;
  scene_.begin_path();
  scene_.move_to(m.apply(xy(a)));
  scene_.line_to(m.apply(xy(b)));
  scene_.end_path(pen.layer, pen.rgb, pen.stroke);
}

void ShapeMaker::point(const EntityTags& t, const Affine& m, Pen pen) {
  Vec3 p;
  if (t.point(10, p)) scene_.point(m.apply(xy(p)), pen.layer, pen.rgb);
}

// The centre is in object coordinates with its z as the elevation. With a normal of (0, 0, -1) the
// object x axis is world -x, so a centre of (5, 2) shows at (-5, 2).
void ShapeMaker::circle(const EntityTags& t, const Affine& m, Pen pen) {
  Vec3 c;
  if (!t.point(10, c)) return;
  full_circle(m * Ocs(t.normal()).to_plan(c.z), xy(c), t.real_or(40, 0), pen);
}

void ShapeMaker::arc(const EntityTags& t, const Affine& m, Pen pen) {
  Vec3 c;
  double r = t.real_or(40, 0);
  if (!t.point(10, c) || !usable(r) || r <= 0) return;
  double a0 = t.real_or(50, 0), a1 = t.real_or(51, 360);
  if (!usable(a0) || !usable(a1)) return;
  a0 = std::fmod(a0, 360.0);
  a1 = std::fmod(a1, 360.0);
  // The end must lie past the start for the sweep to run forward: 350 to 10 becomes 350 to 370, a
  // sweep of 20 degrees. Equal angles, such as 0 and 360 after the reduction, give a full turn.
  if (a1 <= a0) a1 += 360;
  scene_.begin_path();
  conic(m * Ocs(t.normal()).to_plan(c.z), xy(c), {r, 0}, {0, r}, a0 * kDegree, a1 * kDegree, true);
  scene_.end_path(pen.layer, pen.rgb, pen.stroke);
}

// Unlike circle and arc, the centre and the major axis are world coordinates, so m is used alone
// and the normal serves just to find the minor axis.
void ShapeMaker::ellipse(const EntityTags& t, const Affine& m, Pen pen) {
  Vec3 c, major;
  if (!t.point(10, c) || !t.point(11, major)) return;
  double ratio = t.real_or(40, 1);
  // The minor axis is the major one turned a quarter about the normal and scaled: (4, 0, 0) with
  // normal +Z and ratio 0.5 gives (0, 2).
  Vec3 minor3 = cross(Ocs(t.normal()).normal, major);
  Vec2 minor{minor3.x * ratio, minor3.y * ratio};
  double t0 = t.real_or(41, 0), t1 = t.real_or(42, 2 * kPi);
  if (!usable(t0) || !usable(t1) || !usable(ratio) || ratio <= 0) return;
  t0 = std::fmod(t0, 2 * kPi);
  t1 = std::fmod(t1, 2 * kPi);
  // A range of 0 to 2 pi has been reduced to 0 and 0 by now; this restores the full turn, and the
  // small margin keeps rounding from leaving a sliver.
  if (t1 <= t0 + 1e-12) t1 += 2 * kPi;
  bool whole = near(t1 - t0, 2 * kPi);
  scene_.begin_path();
  conic(m, xy(c), xy(major), minor, t0, t1, true);
  if (whole) scene_.close_path();
  scene_.end_path(pen.layer, pen.rgb, pen.stroke);
}

// Appends to a path the caller has begun and will end. An open list of n vertices has n - 1
// segments; a closed one also runs from the last vertex back to the first, using the last vertex's
// bulge.
void ShapeMaker::bulged(const Affine& m, const std::vector<Vertex>& vs, bool closed) {
  std::size_t n = vs.size();
  if (n == 0) return;
  scene_.move_to(m.apply(vs[0].p));
  std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    Vec2 a = vs[i].p, b = vs[(i + 1) % n].p;
    double bulge = vs[i].bulge;
    Vec2 chord = b - a;
    double d = length(chord);
    // A straight line also stands in where the arc formula would divide by zero: a bulge of 0 or
    // two coinciding vertices.
    if (!usable(bulge) || std::fabs(bulge) < 1e-9 || d == 0) {
      scene_.line_to(m.apply(b));
      continue;
    }
    // The centre lies off the chord's middle, on its left for a positive bulge.
    Vec2 left{-chord.y / d, chord.x / d};
    // The bulge is the tangent of a quarter of the arc's angle. From (0, 0) to (2, 0) with bulge
    // 0.5, d is 2 and the offset 0.75, so the centre is (1, 0.75) and the radius 1.25.
    Vec2 c = (a + b) * 0.5 + left * (d / 2 * (1 - bulge * bulge) / (2 * bulge));
    Vec2 ra = a - c;
    double r = length(ra), t0 = std::atan2(ra.y, ra.x);
    // The sweep keeps the bulge's sign: 1 is a counterclockwise half turn, -1 a clockwise one. The
    // path already stands at a, so the arc must not start with a move.
    conic(m, c, {r, 0}, {0, r}, t0, t0 + 4 * std::atan(bulge), false);
  }
  if (closed) scene_.close_path();
}

// The tags form a stream in which group 10 opens a vertex and the groups after it fill in that
// vertex, so they are read in order rather than looked up. Values that come before the first
// vertex are ignored, apart from the elevation.
void ShapeMaker::lwpolyline(const EntityTags& t, const Affine& m, Pen pen) {
  vertices_.clear();
  double elevation = 0;
  double constant = t.real_or(43, 0);
  each_tag(t, [&](const dxf::RawTag& tag) {
    switch (tag.code) {
      case 10:
        // The constant width of group 43 is preset here, and a later 40 or 41 of the same vertex
        // overrides it.
        vertices_.push_back({{real_of(tag), kNaN}, 0, constant, constant});
        break;
      case 20:
        if (!vertices_.empty()) vertices_.back().p.y = real_of(tag);
        break;
      case 40:
        if (!vertices_.empty()) vertices_.back().start_width = real_of(tag);
        break;
      case 41:
        if (!vertices_.empty()) vertices_.back().end_width = real_of(tag);
        break;
      case 42:
        if (!vertices_.empty()) vertices_.back().bulge = real_of(tag);
        break;
      case 38:
        elevation = real_of(tag);
        break;
      default:
        break;
    }
  });
  // Removes vertices with a missing or unusable coordinate; their neighbours are then joined
  // directly, with the earlier one's bulge.
  std::erase_if(vertices_, [](const Vertex& v) { return !usable(v.p); });
  if (vertices_.size() < 2 || !usable(elevation)) return;
  polyline_of_vertices(m * Ocs(t.normal()).to_plan(elevation), (t.int_or(70, 0) & 1) != 0, pen);
}

// Needs at least two vertices in vertices_, which both callers check: with none, n - 1 would wrap
// around and vertices_[0] would not exist.
void ShapeMaker::polyline_of_vertices(const Affine& m, bool closed, Pen pen) {
  std::size_t n = vertices_.size(), segments = closed ? n : n - 1;
  for (Vertex& v : vertices_) {
    if (!usable(v.start_width) || v.start_width < 0) v.start_width = 0;
    if (!usable(v.end_width) || v.end_width < 0) v.end_width = 0;
  }
  // Only vertices that start a segment are compared, so the widths stored at the last vertex of an
  // open polyline have no influence.
  bool wide = false, even = true;
  double width = vertices_[0].start_width;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vertex& v = vertices_[i];
    wide = wide || v.start_width > 0 || v.end_width > 0;
    even = even && v.start_width == width && v.end_width == width;
  }
  if (wide && !even) return bands(m, closed, pen);
  Pen outline = pen;
  if (wide) {
    // An evenly wide polyline is one stroke of its width, joined and capped as the format draws it.
    Stroke stroke = scene_.strokes[pen.stroke];
    stroke.weight = 0;
    // The square root of the determinant is the map's mean scale: a map doubling both axes has
    // determinant 4, so a width of 0.5 becomes 1. Under uneven scaling the stroke gets this mean
    // width in every direction.
    stroke.width = width * std::sqrt(std::fabs(m.det()));
    if (usable(stroke.width) && stroke.width > 0) outline.stroke = scene_.stroke_index(stroke);
  }
  scene_.begin_path();
  bulged(m, vertices_, closed);
  scene_.end_path(outline.layer, outline.rgb, outline.stroke);
}

// Each wide segment becomes a polygon of its own, without a joint to its neighbours. Offsets are
// worked out before m is applied, so widths are scaled and skewed along with the shape.
void ShapeMaker::bands(const Affine& m, bool closed, Pen pen) {
  std::size_t n = vertices_.size(), segments = closed ? n : n - 1;
  std::vector<std::size_t> thin;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vertex& v = vertices_[i];
    Vec2 a = v.p, b = vertices_[(i + 1) % n].p;
    double w0 = v.start_width, w1 = v.end_width;
    if (w0 <= 0 && w1 <= 0) {
      thin.push_back(i);
      continue;
    }
    Vec2 chord = b - a;
    double d = length(chord);
    // A segment without length has no direction to offset from, and the divisions by d below would
    // fail.
    if (d == 0) continue;
    // Points along the segment with their offsets to either side: ends of a
    // line, or steps of an arc of at most an eighth of a turn.
    points_.clear();
    std::vector<Vec2> side;
    double bulge = usable(v.bulge) ? v.bulge : 0;
    if (std::fabs(bulge) < 1e-9) {
      Vec2 normal{-chord.y / d, chord.x / d};
      points_ = {a + normal * (w0 / 2), b + normal * (w1 / 2)};
      side = {b - normal * (w1 / 2), a - normal * (w0 / 2)};
    } else {
      Vec2 left{-chord.y / d, chord.x / d};
      Vec2 c = (a + b) * 0.5 + left * (d / 2 * (1 - bulge * bulge) / (2 * bulge));
      double r = length(a - c), t0 = std::atan2(a.y - c.y, a.x - c.x), sweep = 4 * std::atan(bulge);
      // One step covers at most pi / 16, or 11.25 degrees. A bulge of 0.5 sweeps about 1.85
      // radians, which gives 10 steps.
      int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 16))));
      for (int k = 0; k <= steps; ++k) {
        // The half width runs linearly from start to end: for widths 2 and 4 it is 1.5 midway, so
        // the band reaches from r - 1.5 to r + 1.5 there.
        double f = static_cast<double>(k) / steps, angle = t0 + sweep * f, half = (w0 + (w1 - w0) * f) / 2;
        Vec2 radial{std::cos(angle), std::sin(angle)};
        points_.push_back(c + radial * (r + half));
        side.push_back(c + radial * (r - half));
      }
      // The second side has to run backwards so that both sides together form one ring instead of
      // crossing over.
      std::reverse(side.begin(), side.end());
    }
    points_.insert(points_.end(), side.begin(), side.end());
    for (Vec2& p : points_) p = m.apply(p);
    scene_.polygon(points_.data(), points_.size(), pen.layer, pen.rgb);
  }
  // The segments without a width, as one path after the bands (a shape's numbers follow one another).
  if (thin.empty()) return;
  std::vector<Vertex> segment;
  scene_.begin_path();
  for (std::size_t i : thin) {
    // bulged starts with a move, so thin segments that do not touch can share the path.
    segment.assign({{vertices_[i].p, vertices_[i].bulge}, {vertices_[(i + 1) % n].p, 0}});
    bulged(m, segment, false);
  }
  scene_.end_path(pen.layer, pen.rgb, pen.stroke);
}

// The mesh and polyface bits are tested first because those kinds read their vertices differently.
// What remains is a 2D polyline, with bulges and widths in object coordinates, or a 3D one with
// plain points in world coordinates.
void ShapeMaker::add_polyline(const EntityTags& t, const BmDbPolylineBase& polyline, const Affine& m, Pen pen) {
  long flags = t.int_or(70, 0);
  if (flags & 16) return polyline_mesh(t, polyline, m, pen);
  if (flags & 64) return polyface(polyline, m, pen);
  bool three_d = (flags & 8) != 0;
  // Widths of the polyline itself, used for vertices that carry none of their own.
  double start_width = three_d ? 0 : t.real_or(40, 0), end_width = three_d ? 0 : t.real_or(41, 0);
  vertices_.clear();
  for (const BmDbVertex* vertex : Access::vertices(polyline)) {
    if (!vertex || vertex->isErased()) continue;
    // The vertices are read into a buffer of their own, as the polyline's tags in t are still
    // needed after the loop.
    vertex_tags_.read(Access::span(*vertex));
    // Frame points of a spline-fit polyline are not on the curve.
    if (vertex_tags_.int_or(70, 0) & 16) continue;
    Vec3 p;
    if (!vertex_tags_.point(10, p) || !usable(Vec2{p.x, p.y})) continue;
    if (three_d)
      vertices_.push_back({xy(p), 0.0});
    else
      vertices_.push_back({xy(p), vertex_tags_.real_or(42, 0), vertex_tags_.real_or(40, start_width),
                           vertex_tags_.real_or(41, end_width)});
  }
  if (vertices_.size() < 2) return;
  Vec3 origin;
  t.point(10, origin);
  // A 2D polyline takes its elevation from the z of its own group 10 point, not from its vertices;
  // without that point origin stays zero.
  Affine to_plan = three_d ? m : m * Ocs(t.normal()).to_plan(usable(origin.z) ? origin.z : 0);
  polyline_of_vertices(to_plan, (flags & 1) != 0, pen);
}

// Draws the grid as one path: a line along each row, then one along each column.
void ShapeMaker::polyline_mesh(const EntityTags& t, const BmDbPolylineBase& polyline, const Affine& m, Pen pen) {
  points_.clear();
  for (const BmDbVertex* vertex : Access::vertices(polyline)) {
    if (!vertex || vertex->isErased()) continue;
    vertex_tags_.read(Access::span(*vertex));
    Vec3 p;
    if (vertex_tags_.point(10, p)) points_.push_back(m.apply(xy(p)));
  }
  long rows = t.int_or(71, 0), cols = t.int_or(72, 0);
  // The grid is addressed by position, so the count has to match exactly: 3 rows of 4 need 12
  // points. A vertex that could not be read would shift those after it, and then nothing is drawn.
  if (rows < 1 || cols < 1 || static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) != points_.size()) return;
  long flags = t.int_or(70, 0);
  bool rows_closed = (flags & 1) != 0, cols_closed = (flags & 32) != 0;
  scene_.begin_path();
  // Points lie row after row: with 4 columns, row 2 and column 1 is point 9, counted from 0.
  auto at = [&](long r, long c) { return points_[static_cast<std::size_t>(r * cols + c)]; };
  for (long r = 0; r < rows; ++r) {
    scene_.move_to(at(r, 0));
    for (long c = 1; c < cols; ++c) scene_.line_to(at(r, c));
    if (cols_closed) scene_.line_to(at(r, 0));
  }
  for (long c = 0; c < cols; ++c) {
    scene_.move_to(at(0, c));
    for (long r = 1; r < rows; ++r) scene_.line_to(at(r, c));
    if (rows_closed) scene_.line_to(at(0, c));
  }
  scene_.end_path(pen.layer, pen.rgb, pen.stroke);
}

// One vertex list holds both positions (flags 128 and 64) and faces (128 alone). A face can refer
// only to positions that came before it, since its numbers are checked against the points gathered
// so far.
void ShapeMaker::polyface(const BmDbPolylineBase& polyline, const Affine& m, Pen pen) {
  points_.clear();
  scene_.begin_path();
  for (const BmDbVertex* vertex : Access::vertices(polyline)) {
    if (!vertex || vertex->isErased()) continue;
    vertex_tags_.read(Access::span(*vertex));
    long flags = vertex_tags_.int_or(70, 0);
    if ((flags & 128) && (flags & 64)) {
      Vec3 p;
      // An unreadable position still takes its place, or the numbers in the faces would point to
      // the wrong vertices.
      points_.push_back(vertex_tags_.point(10, p) ? m.apply(xy(p)) : Vec2{kNaN, kNaN});
      continue;
    }
    if (!(flags & 128)) continue;
    // A face: up to four 1-based vertex numbers; a negative one starts a hidden edge.
    long index[4];
    int n = 0;
    for (int code = 71; code <= 74; ++code) {
      long v = vertex_tags_.int_or(code, 0);
      if (v != 0) index[n++] = v;
    }
    auto valid = [&](long v) { return std::labs(v) >= 1 && static_cast<std::size_t>(std::labs(v)) <= points_.size(); };
    for (int i = 0; i < n; ++i) {
      long a = index[i], b = index[(i + 1) % n];
      // The sign of an edge's first number hides that edge; the sign of its second belongs to the
      // next edge. The face 1, -2, 3 draws 1 to 2 and 3 to 1 and leaves out 2 to 3.
      if (a < 0 || !valid(a) || !valid(b) || n < 2) continue;
      Vec2 pa = points_[static_cast<std::size_t>(a - 1)], pb = points_[static_cast<std::size_t>(std::labs(b) - 1)];
      if (!usable(pa) || !usable(pb)) continue;
      scene_.move_to(pa);
      scene_.line_to(pb);
    }
  }
  scene_.end_path(pen.layer, pen.rgb, pen.stroke);
}

// Gathers control points, fit points, knots and weights in stream order, then draws the curve as a
// polyline through computed points.
void ShapeMaker::spline(const EntityTags& t, const Affine& m, Pen pen) {
  SplineData s;
  std::vector<Vec2> fit;
  each_tag(t, [&](const dxf::RawTag& tag) {
    switch (tag.code) {
      case 10:
        s.control.push_back({real_of(tag), kNaN});
        break;
      case 20:
        if (!s.control.empty()) s.control.back().y = real_of(tag);
        break;
      case 11:
        fit.push_back({real_of(tag), kNaN});
        break;
      case 21:
        if (!fit.empty()) fit.back().y = real_of(tag);
        break;
      case 40:
        s.knots.push_back(real_of(tag));
        break;
      case 41:
        s.weights.push_back(real_of(tag));
        break;
      default:
        break;
    }
  });
  s.degree = static_cast<int>(t.int_or(71, 3));
  points_.clear();
  std::erase_if(fit, [](Vec2 p) { return !usable(p); });
  // If no curve comes from the control data, one is laid through the fit points, and with fewer
  // than two of those the control points are joined by straight lines.
  if (!spline_points(s, points_)) {
    if (fit.size() >= 2)
      curve_through(fit, points_);
    else
      points_ = s.control;
  }
  open_path_of_points(m, pen);
}

// Alters points_: unusable points are removed first and their neighbours joined, so one bad point
// does not cost the whole path.
void ShapeMaker::open_path_of_points(const Affine& m, Pen pen) {
  std::erase_if(points_, [](Vec2 p) { return !usable(p); });
  if (points_.size() < 2) return;
  scene_.begin_path();
  scene_.move_to(m.apply(points_[0]));
  for (std::size_t i = 1; i < points_.size(); ++i) scene_.line_to(m.apply(points_[i]));
  scene_.end_path(pen.layer, pen.rgb, pen.stroke);
}

// The corners are object coordinates, all placed at the first corner's elevation. Corners (0,0),
// (1,0), (0,1), (1,1) are drawn in the order first, second, fourth, third; in stored order the
// outline would cross itself.
void ShapeMaker::solid(const EntityTags& t, const Affine& m, Pen pen) {
  Vec3 p[4];
  if (!t.point(10, p[0]) || !t.point(11, p[1]) || !t.point(12, p[2])) return;
  if (!t.point(13, p[3])) p[3] = p[2];
  Affine to_plan = m * Ocs(t.normal()).to_plan(p[0].z);
  // The third and fourth corners are stored crosswise.
  Vec2 corners[4] = {to_plan.apply(xy(p[0])), to_plan.apply(xy(p[1])), to_plan.apply(xy(p[3])),
                     to_plan.apply(xy(p[2]))};
  bool triangle = p[3].x == p[2].x && p[3].y == p[2].y;
  if (triangle) corners[2] = corners[3];
  scene_.polygon(corners, triangle ? 3 : 4, pen.layer, pen.rgb);
}

// The corners are world coordinates. Bit i of group 70 hides the edge from corner i to the next,
// so a value of 2 hides the second edge.
void ShapeMaker::face(const EntityTags& t, const Affine& m, Pen pen) {
  Vec3 p[4];
  if (!t.point(10, p[0]) || !t.point(11, p[1]) || !t.point(12, p[2])) return;
  if (!t.point(13, p[3])) p[3] = p[2];
  long hidden = t.int_or(70, 0);
  scene_.begin_path();
  bool at_start = false;
  for (int i = 0; i < 4; ++i) {
    if (hidden & (1 << i)) {
      at_start = false;
      continue;
    }
    // After a drawn edge the path already stands at this corner. A move is needed only at the
    // start or after a hidden edge.
    if (!at_start) scene_.move_to(m.apply(xy(p[i])));
    scene_.line_to(m.apply(xy(p[(i + 1) % 4])));
    at_start = true;
  }
  scene_.end_path(pen.layer, pen.rgb, pen.stroke);
}

void ShapeMaker::leader(const EntityTags& t, const Affine& m, Pen pen) {
  points_.clear();
  each_tag(t, [&](const dxf::RawTag& tag) {
    if (tag.code == 10)
      points_.push_back({real_of(tag), kNaN});
    else if (tag.code == 20 && !points_.empty())
      points_.back().y = real_of(tag);
  });
  open_path_of_points(m, pen);
}

// The direction goes through the linear part alone, as it is not a place. It keeps its mapped
// length, and no path is written: the scene holds the line in a list of its own.
void ShapeMaker::endless(const EntityTags& t, const Affine& m, Pen pen, bool both_ways) {
  Vec3 base, direction;
  if (!t.point(10, base) || !t.point(11, direction)) return;
  Vec2 d = m.linear(xy(direction));
  // A line along the view's direction shows as a point: nothing.
  if (!usable(d) || length(d) <= 1e-12 * std::hypot(direction.x, direction.y, direction.z)) return;
  scene_.endless.push_back({m.apply(xy(base)), d, both_ways, pen.layer, pen.rgb, pen.stroke});
}

void ShapeMaker::xline(const EntityTags& t, const Affine& m, Pen pen) { endless(t, m, pen, true); }
void ShapeMaker::ray(const EntityTags& t, const Affine& m, Pen pen) { endless(t, m, pen, false); }

void ShapeMaker::add_text(std::string_view type, std::string_view value, const EntityTags& t, const Affine& m,
                          Pen pen) {
  std::string shown = plain_text(value);
  if (shown.find_first_not_of(' ') == std::string::npos) return;
  Vec3 p1, p2;
  if (!t.point(10, p1)) return;
  bool has_second = t.point(11, p2);
  double h = t.real_or(40, 1), rotation = t.real_or(50, 0) * kDegree, width = t.real_or(41, 1);
  double oblique = t.real_or(51, 0) * kDegree;
  // TEXT stores its vertical alignment in group 73, the attribute types in 74.
  long horizontal = t.int_or(72, 0), vertical = t.int_or(type == "TEXT" ? 73 : 74, 0), mirror = t.int_or(71, 0);
  if (!usable(h) || h <= 0) h = 1;
  if (!usable(width) || width <= 0) width = 1;
  if (!usable(rotation)) rotation = 0;
  // The tangent used for the slant grows without bound near 90 degrees, so steeper angles are
  // drawn upright.
  if (!usable(oblique) || std::fabs(oblique) > 85 * kDegree) oblique = 0;

  Vec2 anchor = xy(p1);
  Anchor side = Anchor::kStart;
  double fit_length = 0;
  // The second point is the anchor only for text with an alignment; otherwise the first point
  // holds even if a second one is given.
  if (has_second && (horizontal != 0 || vertical != 0)) {
    anchor = xy(p2);
    if (horizontal == 3 || horizontal == 5) {
      // Aligned and fitted text runs from the first point to the second.
      Vec2 run = xy(p2) - xy(p1);
      // Text between two points is placed by its middle, so an error in the estimated length
      // spreads evenly to both ends.
      anchor = (xy(p1) + xy(p2)) * 0.5;
      fit_length = length(run);
      if (fit_length > 0) rotation = std::atan2(run.y, run.x);
    }
  }
  if (horizontal == 1 || horizontal >= 3)
    side = Anchor::kMiddle;
  else if (horizontal == 2)
    side = Anchor::kEnd;
  // Horizontal value 4 means centred both ways, whatever the vertical group says.
  if (horizontal == 4) vertical = 2;

  Vec2 x_axis{std::cos(rotation) * width, std::sin(rotation) * width};
  Vec2 up{-std::sin(rotation), std::cos(rotation)};
  // The slant leans the up axis along the baseline: 15 degrees without rotation gives an up of
  // about (0.27, 1).
  up = up + Vec2{std::cos(rotation), std::sin(rotation)} * std::tan(oblique);
  if (mirror & 2) x_axis = x_axis * -1;
  if (mirror & 4) up = up * -1;
  double size = h * kFontPerHeight;
  if (fit_length > 0) {
    // Counts characters rather than bytes by skipping UTF-8 continuation bytes, so a two-byte
    // letter counts once.
    auto glyphs = std::count_if(shown.begin(), shown.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
    double estimated = kGlyphWidth * size * static_cast<double>(glyphs);
    // x_axis already holds the width factor, so it is divided out again. With a length of 20, an
    // estimate of 10 and a width of 0.8, the axis goes from length 0.8 to 2.
    if (estimated > 0) x_axis = x_axis * (fit_length / estimated / width);
  }

  Affine to_plan = m * Ocs(t.normal()).to_plan(p1.z);
  Scene::TextFrame frame;
  frame.origin = to_plan.apply(anchor);
  frame.x_axis = to_plan.linear(x_axis);
  frame.down = to_plan.linear(up * -1);
  frame.size = size;
  frame.anchor = side;
  // Distance from the anchor down to the baseline. For h = 10 it is 0 on the baseline, -3 for
  // bottom, 5 for middle and 10 for top.
  frame.first_baseline = vertical == 1 ? -kDescent * h : vertical == 2 ? h / 2 : vertical == 3 ? h : 0;
  lines_.assign(1, std::move(shown));
  scene_.text(frame, lines_, pen.layer, pen.rgb);
}

void ShapeMaker::mtext(const EntityTags& t, const Affine& m, Pen pen) {
  Vec3 p;
  if (!t.point(10, p)) return;
  std::string value;
  each_tag(t, [&](const dxf::RawTag& tag) {
    // Long text is split over several tags, so the pieces are joined in the order they are stored.
    if (tag.code == 3 || tag.code == 1) value.append(tag.value);
  });
  lines_ = mtext_lines(value);
  // True for an empty list too, so the line count used below starts from at least one line here.
  if (std::all_of(lines_.begin(), lines_.end(), [](const std::string& l) { return l.empty(); })) return;
  double h = t.real_or(40, 1), spacing = t.real_or(44, 1);
  if (!usable(h) || h <= 0) h = 1;
  if (!usable(spacing) || spacing <= 0) spacing = 1;
  long attachment = t.int_or(71, 1);
  if (attachment < 1 || attachment > 9) attachment = 1;
  // Paragraphs wrap at the reference rectangle's width.
  double box = t.real_or(41, 0);
  if (usable(box) && box > 0) {
    double columns = box / (kGlyphWidth * h * kFontPerHeight);
    // The clamp comes before the cast: a narrow box still gets one column, and a huge quotient
    // stays within the integer's range.
    lines_ = wrap_lines(lines_, static_cast<std::size_t>(std::clamp(columns, 1.0, 1e6)));
  }

  Ocs ocs(t.normal());
  Vec3 direction;
  Vec3 x3;
  // A direction vector takes precedence over the rotation angle. It is a world direction, while
  // the angle is measured in the object plane and has to be turned into one.
  if (t.point(11, direction) && std::hypot(direction.x, direction.y, direction.z) > 0) {
    double len = std::hypot(direction.x, direction.y, direction.z);
    x3 = {direction.x / len, direction.y / len, direction.z / len};
  } else {
    double r = t.real_or(50, 0) * kDegree;
    if (!usable(r)) r = 0;
    x3 = {ocs.ax.x * std::cos(r) + ocs.ay.x * std::sin(r), ocs.ax.y * std::cos(r) + ocs.ay.y * std::sin(r),
          ocs.ax.z * std::cos(r) + ocs.ay.z * std::sin(r)};
  }
  Vec3 up3 = cross(ocs.normal, x3);

  // Baselines lie 5/3 of the height apart at spacing 1: for h = 3 that is 5, so three lines make a
  // block 13 high.
  double step = h * 5.0 / 3.0 * spacing;
  double block = h + step * static_cast<double>(lines_.size() - 1);
  // Attachments 1 to 9 run row by row from the top left: 6 gives row 1 and column 2, middle height
  // and right-hand end.
  long row = (attachment - 1) / 3, column = (attachment - 1) % 3;
  Scene::TextFrame frame;
  frame.origin = m.apply(xy(p));
  frame.x_axis = m.linear({x3.x, x3.y});
  frame.down = m.linear({-up3.x, -up3.y});
  frame.size = h * kFontPerHeight;
  frame.anchor = column == 0 ? Anchor::kStart : column == 1 ? Anchor::kMiddle : Anchor::kEnd;
  // With h = 3 and a block of 13 the first baseline is 3, -3.5 or -10 below the point for top,
  // middle and bottom. In the last case two steps of 5 put the third baseline on the point itself.
  frame.first_baseline = row == 0 ? h : row == 1 ? h - block / 2 : h - block;
  frame.line_step = step;
  scene_.text(frame, lines_, pen.layer, pen.rgb);
}

}  // namespace brimlo::render
