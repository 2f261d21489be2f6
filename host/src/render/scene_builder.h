// scene_builder.h - walks model space and the blocks its references draw,
// deciding for each entity whether it shows, on which layer, in which colour
// and where, and hands it to the shape maker.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "brimlo/brimlo_db.h"
#include "db/store.h"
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
  };
  /// Where entities of a block are drawn: the map into the plan, the layer
  /// that layer-0 entities take, the colour ByBlock entities take, the depth.
  struct Context {
    Affine m;
    const BmDbLayerTableRecord* block_layer = nullptr;
    std::uint32_t byblock_rgb;
    int depth = 0;
  };

  const LayerView& layer_view(const BmDbLayerTableRecord* layer);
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
};

}  // namespace brimlo::render
