// scene_builder.h - walks model space and the blocks its references draw,
// deciding for each entity whether it shows, on which layer, in which colour,
// linetype and line weight and where, and hands it to the shape maker.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db/store.h"
#include "render/drawing_settings.h"
#include "render/entity_shapes.h"
#include "render/entity_tags.h"
#include "render/scene.h"

namespace brimlo::render {

/// How deep block references nest before the view stops following them.
inline constexpr int kMaxBlockDepth = 16;
/// Shapes one view holds at most: past this, block contents are not expanded.
inline constexpr std::size_t kMaxShapes = 4'000'000;
/// Entities of blocks one view looks at at most, shown or not.
inline constexpr std::size_t kMaxVisits = 20'000'000;
/// Copies one arrayed block reference draws at most.
inline constexpr long kMaxArrayCopies = 10'000;

class SceneBuilder {
 public:
  SceneBuilder(db::Store& store, Scene& scene);
  /// Adds every shown entity of model space.
  void model_space();

 private:
  struct LayerView {
    std::uint32_t slot;
    bool off, frozen;
    std::uint32_t rgb;
    std::int32_t pattern;  ///< the layer's linetype: index into patterns_, or kSolid
    std::int32_t weight;   ///< hundredths of a millimetre, the default resolved
  };
  /// Where entities of a block are drawn: the map into the plan, the layer
  /// that layer-0 entities take, the colour, linetype and line weight that
  /// ByBlock entities take, the depth.
  struct Context {
    Affine m;
    const BmDbLayerTableRecord* block_layer = nullptr;
    std::uint32_t byblock_rgb;
    std::int32_t byblock_pattern;
    std::int32_t byblock_weight;
    int depth = 0;
  };

  const LayerView& layer_view(const BmDbLayerTableRecord* layer);
  /// A linetype record's pattern: an index into patterns_, kSolid, kByLayer or kByBlock.
  std::int32_t pattern_of(const BmDbObject* linetype);
  /// The stroke of an entity whose tags are read, with its pattern and weight resolved.
  std::uint32_t stroke_of(std::int32_t pattern, std::int32_t weight, const Affine& m);
  void entity(const BmDbEntity& e, const Context& ctx);
  void insert(const BmDbBlockReference& ref, const Context& ctx, const Context& child);
  void block_contents(const BmDbBlockTableRecord& block, const Context& ctx);
  Vec2 base_point(const BmDbBlockTableRecord& block);
  const BmDbBlockTableRecord* block_named(std::string_view name);

  db::Store& store_;
  Scene& scene_;
  ShapeMaker shapes_;
  EntityTags tags_;
  const BmDbLayerTableRecord* zero_ = nullptr;
  std::size_t visits_ = 0;
  std::unordered_map<const BmDbLayerTableRecord*, LayerView> layers_;
  const BmDbLayerTableRecord* last_layer_ = nullptr;
  const LayerView* last_view_ = nullptr;
  std::unordered_map<const BmDbBlockTableRecord*, Vec2> base_points_;
  std::unordered_map<std::string, const BmDbBlockTableRecord*> blocks_by_name_;
  DrawingSettings settings_;
  std::vector<std::vector<double>> patterns_;
  std::unordered_map<const BmDbObject*, std::int32_t> pattern_ids_;
  /// Scene dashes by pattern and scale.
  std::map<std::pair<std::int32_t, double>, std::int32_t> dash_ids_;
  struct LastStroke {
    std::int32_t pattern, weight;
    double scale;
    std::uint32_t index;
  };
  std::optional<LastStroke> last_stroke_;
};

}  // namespace brimlo::render
