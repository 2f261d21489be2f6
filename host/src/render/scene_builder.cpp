// scene_builder.cpp - visibility, layer and colour of each entity, and the
// expansion of block references, dimensions and attributes.
#include "render/scene_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "db/access.h"
#include "render/aci_palette.h"
#include "render/linetype_pattern.h"
#include "support/text.h"

namespace brimlo::render {

using db::Access;

namespace {
constexpr std::int16_t kByBlock = 0, kByLayer = 256, kWhite = 7;
constexpr double kDegree = std::numbers::pi / 180.0;
/// Linetype patterns that are no index into the builder's patterns.
constexpr std::int32_t kSolid = -1, kByLayerPattern = -2, kByBlockPattern = -3;
/// Line weights up to this many hundredths of a millimetre show as the thin default line.
constexpr std::int32_t kDefaultWeight = 25;
/// Pixels per millimetre of line weight: 96 pixels an inch.
constexpr double kPixelsPerMm = 96 / 25.4;

/// Index colour 7 follows the background; so does 0 (ByBlock) where no block gives a colour.
std::uint32_t index_rgb(int index) { return index == kWhite || index == kByBlock ? kForeground : aci_rgb(index); }

std::uint32_t layer_rgb(const BmDbLayerTableRecord& layer) {
  BmCmColor c = layer.color();
  if (c.isByColor()) return c.rgb();
  return index_rgb(std::abs(c.colorIndex()));
}

std::int32_t resolved_weight(std::int32_t weight, std::int32_t by_layer, std::int32_t by_block) {
  switch (weight) {
    case BmDb::kLnWtByLayer:
      return by_layer;
    case BmDb::kLnWtByBlock:
      return by_block;
    case BmDb::kLnWtByLwDefault:
      return kDefaultWeight;
    default:
      return weight < 0 ? kDefaultWeight : weight;
  }
}

/// A scale of three significant digits (1, 2.5, 0.125) as it is; others in
/// steps of a sixteenth of an octave (2 %), so that references at many
/// scales share a few dash patterns.
double rounded_scale(double f) {
  double unit = std::pow(10.0, 2 - std::floor(std::log10(f)));
  double plain = std::round(f * unit) / unit;
  if (std::fabs(plain - f) <= 1e-9 * f) return plain;
  return std::exp2(std::round(std::log2(f) * 16) / 16);
}

bool is_dimension(std::string_view type) { return type.size() >= 9 && type.substr(type.size() - 9) == "DIMENSION"; }
}  // namespace

SceneBuilder::SceneBuilder(db::Store& store, Scene& scene)
    : store_(store), scene_(scene), shapes_(scene), settings_(drawing_settings(store)) {
  zero_ = store_.layer_zero();
  // Layer groups follow the layer table.
  if (store_.contents().layer_table)
    for (BmDbSymbolTableRecord* r : Access::records(*store_.contents().layer_table))
      if (auto* layer = BmDbLayerTableRecord::cast(r)) layer_view(layer);
}

const SceneBuilder::LayerView& SceneBuilder::layer_view(const BmDbLayerTableRecord* layer) {
  if (layer == last_layer_ && last_view_) return *last_view_;
  auto it = layers_.find(layer);
  if (it == layers_.end()) {
    LayerView view{static_cast<std::uint32_t>(scene_.layers.size()), false, false, kForeground, kSolid, kDefaultWeight};
    if (layer) {
      view.off = layer->isOff();
      view.frozen = layer->isFrozen();
      view.rgb = layer_rgb(*layer);
      view.pattern = std::max(kSolid, pattern_of(Access::linetype(*layer)));
      view.weight = resolved_weight(layer->lineWeight(), kDefaultWeight, kDefaultWeight);
      scene_.layers.push_back(text::narrow(layer->name()));
    } else {
      scene_.layers.emplace_back("0");
    }
    it = layers_.emplace(layer, view).first;
  }
  last_layer_ = layer;
  last_view_ = &it->second;
  return it->second;
}

std::int32_t SceneBuilder::pattern_of(const BmDbObject* linetype) {
  auto it = pattern_ids_.find(linetype);
  if (it != pattern_ids_.end()) return it->second;
  std::int32_t id = kSolid;
  if (const auto* record = BmDbLinetypeTableRecord::cast(linetype)) {
    std::wstring name = text::folded(record->name());
    if (name == L"BYLAYER") {
      id = kByLayerPattern;
    } else if (name == L"BYBLOCK") {
      id = kByBlockPattern;
    } else if (std::vector<double> dashes = dash_array(Access::span(*record)); !dashes.empty()) {
      id = static_cast<std::int32_t>(patterns_.size());
      patterns_.push_back(std::move(dashes));
    }
  }
  pattern_ids_.emplace(linetype, id);
  return id;
}

std::uint32_t SceneBuilder::stroke_of(std::int32_t pattern, std::int32_t weight, const Affine& m) {
  bool weighted = settings_.lwdisplay && weight > kDefaultWeight;
  if (pattern < 0 && !weighted) return 0;
  // Dashes scale with the drawing's and the entity's linetype scale and with the blocks that draw them.
  double f = pattern >= 0 ? settings_.ltscale * tags_.linetype_scale() * std::sqrt(std::fabs(m.det())) : 0;
  // Entities one after another mostly draw alike.
  if (last_stroke_ && last_stroke_->pattern == pattern && last_stroke_->weight == weight && last_stroke_->scale == f)
    return last_stroke_->index;
  Stroke stroke;
  if (pattern >= 0 && usable(f) && f > 0) {
    double scale = rounded_scale(f);
    auto [it, added] = dash_ids_.emplace(std::pair(pattern, scale), static_cast<std::int32_t>(scene_.dashes.size()));
    if (added) {
      std::vector<double> dashes = patterns_[static_cast<std::size_t>(pattern)];
      for (double& d : dashes) d *= scale;
      scene_.dashes.push_back(std::move(dashes));
    }
    stroke.dash = it->second;
  }
  if (weighted) {
    long pixels = std::lround(weight / 100.0 * kPixelsPerMm);
    if (pixels > 1) stroke.weight = static_cast<std::int32_t>(pixels);
  }
  std::uint32_t index = scene_.stroke_index(stroke);
  last_stroke_ = LastStroke{pattern, weight, f, index};
  return index;
}

void SceneBuilder::model_space() {
  auto* model = BmDbBlockTableRecord::cast(Access::object(store_.database()->modelSpaceId()));
  if (!model) return;
  Context top;
  top.byblock_rgb = kForeground;
  top.byblock_pattern = kSolid;
  top.byblock_weight = kDefaultWeight;
  for (const BmDbEntity* e : Access::entities(*model))
    if (e && !e->isErased()) entity(*e, top);
}

void SceneBuilder::entity(const BmDbEntity& e, const Context& ctx) {
  const BmDbLayerTableRecord* own = Access::layer(e);
  if (!own) own = zero_;
  // Entities of a block on layer 0 take the layer of the reference that draws them.
  bool on_zero = own == zero_ || (own && own->name() == L"0");
  const BmDbLayerTableRecord* effective = ctx.block_layer && on_zero ? ctx.block_layer : own;
  const LayerView& layer = layer_view(effective);
  if (layer.frozen) return;
  std::string_view type = e.dxfName();
  auto* ref = BmDbBlockReference::cast(&e);
  bool expands = ref || is_dimension(type);
  // An entity on a layer that is off hides, but what a reference draws on other layers still shows.
  if (layer.off && !expands) return;

  tags_.read(Access::span(e));
  if (tags_.invisible()) return;

  std::uint32_t rgb = kForeground;
  std::int16_t index = Access::color_index(e);
  if (std::uint32_t tc = Access::true_color(e); tc & 0x1000000u)
    rgb = tc & 0xFFFFFFu;
  else if (index == kByLayer)
    rgb = layer.rgb;
  else if (index == kByBlock)
    rgb = ctx.byblock_rgb;
  else
    rgb = index_rgb(index);
  const BmDbLinetypeTableRecord* linetype = Access::linetype(e);
  std::int32_t pattern = linetype ? pattern_of(linetype) : kByLayerPattern;
  if (pattern == kByLayerPattern) pattern = layer.pattern;
  if (pattern == kByBlockPattern) pattern = ctx.byblock_pattern;
  std::int32_t weight = resolved_weight(Access::line_weight(e), layer.weight, ctx.byblock_weight);

  if (expands) {
    Context child;
    child.block_layer = effective;
    child.byblock_rgb = rgb;
    child.byblock_pattern = pattern;
    child.byblock_weight = weight;
    child.depth = ctx.depth + 1;
    child.m = ctx.m;
    if (ref) {
      insert(*ref, ctx, child);
      return;
    }
    // A dimension draws its block as it stands, in world coordinates.
    const BmDbBlockTableRecord* block = block_named(tags_.text(2));
    if (block && child.depth <= kMaxBlockDepth) block_contents(*block, child);
    return;
  }
  if (type == "ATTRIB" && (tags_.int_or(70, 0) & 1)) return;
  Pen pen{layer.slot, rgb, stroke_of(pattern, weight, ctx.m)};
  if (type == "ATTDEF") {
    long flags = tags_.int_or(70, 0);
    // In a block only constant attributes show (their value); in model space the tag shows.
    if (ctx.depth > 0) {
      if ((flags & 2) && !(flags & 1)) shapes_.add_text(type, tags_.text(1), tags_, ctx.m, pen);
      return;
    }
  }
  if (auto* polyline = BmDbPolylineBase::cast(&e)) {
    shapes_.add_polyline(tags_, *polyline, ctx.m, pen);
    return;
  }
  shapes_.add(type, tags_, ctx.m, pen);
}

void SceneBuilder::insert(const BmDbBlockReference& ref, const Context& ctx, const Context& child_in) {
  const auto* block = BmDbBlockTableRecord::cast(store_.find(Access::block(ref)));
  Vec3 at;
  if (!tags_.point(10, at)) at = {};
  double sx = tags_.real_or(41, 1), sy = tags_.real_or(42, 1), rotation = tags_.real_or(50, 0) * kDegree;
  long columns = std::max(1L, tags_.int_or(70, 1)), rows = std::max(1L, tags_.int_or(71, 1));
  double column_step = tags_.real_or(44, 0), row_step = tags_.real_or(45, 0);
  Ocs ocs(tags_.normal());

  bool drawable = block && !block->isErased() && child_in.depth <= kMaxBlockDepth && usable(sx) && usable(sy) &&
                  sx != 0 && sy != 0 && usable(rotation) && usable(Vec2{at.x, at.y}) && usable(at.z) &&
                  usable(column_step) && usable(row_step);
  if (drawable) {
    Vec2 base = base_point(*block);
    Affine place = ctx.m * ocs.to_plan(at.z) * Affine::translate({at.x, at.y}) * Affine::rotate(rotation);
    Affine local = Affine::scale(sx, sy) * Affine::translate({-base.x, -base.y});
    if (columns > kMaxArrayCopies) columns = kMaxArrayCopies;
    if (rows > kMaxArrayCopies / columns) rows = kMaxArrayCopies / columns;
    Context child = child_in;
    for (long row = 0; row < rows; ++row)
      for (long column = 0; column < columns; ++column) {
        child.m = place * Affine::translate({column_step * column, row_step * row}) * local;
        block_contents(*block, child);
      }
  }
  // Attributes stand where they were placed; on layer 0 and in ByBlock they
  // take the reference's layer and colour, as its block's entities do.
  Context attributes = child_in;
  attributes.m = ctx.m;
  attributes.depth = ctx.depth;
  for (const BmDbAttribute* a : Access::attributes(ref))
    if (a && !a->isErased()) entity(*a, attributes);
}

void SceneBuilder::block_contents(const BmDbBlockTableRecord& block, const Context& ctx) {
  for (const BmDbEntity* e : Access::entities(block)) {
    if (scene_.size() >= kMaxShapes || ++visits_ > kMaxVisits) return;
    if (e && !e->isErased()) entity(*e, ctx);
  }
}

Vec2 SceneBuilder::base_point(const BmDbBlockTableRecord& block) {
  auto it = base_points_.find(&block);
  if (it != base_points_.end()) return it->second;
  Vec2 base{};
  if (const BmDbBlockBegin* begin = Access::begin(block)) {
    EntityTags t;
    t.read(Access::span(*begin));
    Vec3 p;
    if (t.point(10, p) && usable(Vec2{p.x, p.y})) base = {p.x, p.y};
  }
  base_points_.emplace(&block, base);
  return base;
}

const BmDbBlockTableRecord* SceneBuilder::block_named(std::string_view name) {
  if (name.empty() || !store_.contents().block_table) return nullptr;
  std::string key(name);
  auto it = blocks_by_name_.find(key);
  if (it != blocks_by_name_.end()) return it->second;
  const auto* block = BmDbBlockTableRecord::cast(store_.lookup(store_.contents().block_table, text::widen(name)));
  blocks_by_name_.emplace(std::move(key), block);
  return block;
}

}  // namespace brimlo::render
