// scene.h - what the drawing view shows, in plan coordinates: one shape per
// drawn entity with its layer, colour and stroke, and the extents of them all.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "render/geometry.h"

namespace brimlo::render {

enum class Shape : std::uint8_t { kPath, kCircle, kPolygon, kPoint, kText };
enum class Anchor : std::uint8_t { kStart, kMiddle, kEnd };

/// Path commands as stored: M and L take x y; A takes rx ry rotation large
/// sweep x y (SVG's order); Z none.
enum class Op : std::uint8_t { kMove, kLine, kArc, kClose };

/// An average glyph's width, as a share of the font size.
inline constexpr double kGlyphWidth = 0.6;

/// The colour that follows the view's background (index colour 7): white on
/// dark, black on light. Outside the 24 bits of true colours.
inline constexpr std::uint32_t kForeground = 0x1000000;

/// How an outline is stroked. The default is a solid line one pixel wide.
struct Stroke {
  std::int32_t dash = -1;   ///< index into Scene::dashes; -1: solid
  std::int32_t weight = 0;  ///< the line weight shown, in pixels; 0: the thin default
  double width = 0;         ///< a polyline's own width, in drawing units; 0: none
  auto key() const { return std::tuple(dash, weight, width); }
};

struct Item {
  Shape shape;
  Anchor anchor = Anchor::kStart;
  std::uint32_t layer;  ///< index into Scene::layers
  std::uint32_t rgb;
  std::uint32_t first;         ///< first number in Scene::nums
  std::uint32_t count;         ///< path: commands from first_op; polygon: points; text: lines
  std::uint32_t first_op = 0;  ///< path: first command; text: first line in Scene::lines
  std::uint32_t stroke = 0;    ///< path, circle: index into Scene::strokes
};

/// A construction line (both ways endless) or a ray (endless from its base), in plan coordinates.
struct EndlessLine {
  Vec2 base, direction;
  bool both_ways;
  std::uint32_t layer, rgb, stroke;
};

struct Bounds {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool empty = true;
  void add(Vec2 p) {
    if (empty) {
      min_x = max_x = p.x;
      min_y = max_y = p.y;
      empty = false;
      return;
    }
    if (p.x < min_x) min_x = p.x;
    if (p.x > max_x) max_x = p.x;
    if (p.y < min_y) min_y = p.y;
    if (p.y > max_y) max_y = p.y;
  }
};

class Scene {
 public:
  /// Layers as the view groups them (name in UTF-8), in the order shown.
  std::vector<std::string> layers;
  std::vector<Item> items;
  std::vector<double> nums;
  std::vector<Op> ops;
  std::vector<std::string> lines;
  /// Strokes by index; 0 is the default.
  std::vector<Stroke> strokes{Stroke{}};
  /// Dash patterns in drawing units: dash, gap, dash, gap ...
  std::vector<std::vector<double>> dashes;
  std::vector<EndlessLine> endless;
  Bounds bounds;

  /// The index of a stroke, added when new.
  std::uint32_t stroke_index(const Stroke& stroke);

  /// Shapes are added in two steps: begin, add points and commands, then end
  /// (kept) or drop (a point was not usable).
  void begin_path();
  void move_to(Vec2 p);
  void line_to(Vec2 p);
  /// The elliptic arc c + u cos t + v sin t from t0 to t1 (either way round),
  /// from the current point (move_first: moving to its start first).
  void arc(Vec2 c, Vec2 u, Vec2 v, double t0, double t1, bool move_first);
  void close_path();
  void end_path(std::uint32_t layer, std::uint32_t rgb, std::uint32_t stroke = 0);

  void circle(Vec2 c, double r, std::uint32_t layer, std::uint32_t rgb, std::uint32_t stroke = 0);
  void polygon(const Vec2* points, std::size_t n, std::uint32_t layer, std::uint32_t rgb);
  void point(Vec2 p, std::uint32_t layer, std::uint32_t rgb);
  /// Text in the frame x_axis, down (the direction of its next line), origin:
  /// lines baseline_step apart; the frame's units are drawing units.
  struct TextFrame {
    Vec2 origin, x_axis, down;
    double size;  ///< font size in frame units
    Anchor anchor;
    double first_baseline = 0;  ///< along down, in frame units
    double line_step = 0;
  };
  void text(const TextFrame& frame, const std::vector<std::string>& text_lines, std::uint32_t layer, std::uint32_t rgb);

  /// Construction lines and rays as segments across the extents widened by
  /// margin (a share of their larger side); they do not widen the extents.
  /// Without other shapes the extents are those of their base points.
  void clip_endless_lines(double margin);

  std::size_t size() const { return items.size(); }

 private:
  void put(Vec2 p);
  bool ok_ = true;
  std::size_t path_nums_ = 0, path_ops_ = 0;
  Bounds path_bounds_;
  std::map<std::tuple<std::int32_t, std::int32_t, double>, std::uint32_t> stroke_ids_;
};

}  // namespace brimlo::render
