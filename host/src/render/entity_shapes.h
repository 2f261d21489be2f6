// entity_shapes.h - the shapes of single entities: from an entity's tags and
// the map into the plan view to the scene's paths, circles, fills and texts.
#pragma once

#include <cstdint>
#include <string_view>

#include "brimlo/bm_db_entity.h"
#include "render/entity_tags.h"
#include "render/geometry.h"
#include "render/scene.h"

namespace brimlo::render {

/// Where a shape goes: its layer group, colour and the stroke of its outlines.
struct Pen {
  std::uint32_t layer;
  std::uint32_t rgb;
  std::uint32_t stroke = 0;
};

/// Draws entities of one kind each; reused from entity to entity so that its
/// buffers keep their room.
class ShapeMaker {
 public:
  explicit ShapeMaker(Scene& scene) : scene_(scene) {}

  /// Adds the shape of an entity of `type` whose tags are read; nothing for
  /// types that are not drawn here. m maps the entity's world coordinates to the plan.
  void add(std::string_view type, const EntityTags& tags, const Affine& m, Pen pen);
  /// An old-style polyline: its tags and those of its vertices.
  void add_polyline(const EntityTags& tags, const BmDbPolylineBase& polyline, const Affine& m, Pen pen);
  /// TEXT, ATTRIB or ATTDEF showing `value` (the caller picks value or tag).
  void add_text(std::string_view type, std::string_view value, const EntityTags& tags, const Affine& m, Pen pen);

 private:
  void line(const EntityTags& t, const Affine& m, Pen pen);
  void point(const EntityTags& t, const Affine& m, Pen pen);
  void circle(const EntityTags& t, const Affine& m, Pen pen);
  void arc(const EntityTags& t, const Affine& m, Pen pen);
  void ellipse(const EntityTags& t, const Affine& m, Pen pen);
  void lwpolyline(const EntityTags& t, const Affine& m, Pen pen);
  void spline(const EntityTags& t, const Affine& m, Pen pen);
  void solid(const EntityTags& t, const Affine& m, Pen pen);
  void face(const EntityTags& t, const Affine& m, Pen pen);
  void leader(const EntityTags& t, const Affine& m, Pen pen);
  void mtext(const EntityTags& t, const Affine& m, Pen pen);
  void hatch(const EntityTags& t, const Affine& m, Pen pen);
  void xline(const EntityTags& t, const Affine& m, Pen pen);
  void ray(const EntityTags& t, const Affine& m, Pen pen);
  /// A construction line or ray: kept apart until the extents are known.
  void endless(const EntityTags& t, const Affine& m, Pen pen, bool both_ways);

  /// A circular or elliptic arc in coordinates mapped by m: centre, the radius
  /// vectors at parameter 0 and a quarter turn on, and the parameter range.
  void conic(const Affine& m, Vec2 c, Vec2 u, Vec2 v, double t0, double t1, bool move_first);
  /// The usable points of points_ as one open path mapped by m (nothing for fewer than two).
  void open_path_of_points(const Affine& m, Pen pen);
  /// A circle of the map's plane; a <circle> when the map keeps it one.
  void full_circle(const Affine& m, Vec2 c, double r, Pen pen);
  /// Vertices with bulges (2D polylines, polyline boundaries): segments and arcs.
  struct Vertex {
    Vec2 p;
    double bulge;
    double start_width = 0, end_width = 0;
  };
  void bulged(const Affine& m, const std::vector<Vertex>& vertices, bool closed);
  /// A polyline of vertices_: a thin or an evenly wide outline, or filled bands
  /// where its segments' widths differ.
  void polyline_of_vertices(const Affine& m, bool closed, Pen pen);
  /// The segments of vertices_ as filled bands of their widths (thin ones as lines).
  void bands(const Affine& m, bool closed, Pen pen);
  void polyline_mesh(const EntityTags& t, const BmDbPolylineBase& polyline, const Affine& m, Pen pen);
  void polyface(const BmDbPolylineBase& polyline, const Affine& m, Pen pen);

  Scene& scene_;
  EntityTags vertex_tags_;
  std::vector<Vertex> vertices_;
  std::vector<Vec2> points_;
  std::vector<std::string> lines_;
};

}  // namespace brimlo::render
