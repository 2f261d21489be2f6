// layers_json.cpp - the layer table and the objects on each layer.
#include "web/layers_json.h"

#include <unordered_map>

#include "db/access.h"
#include "db/store.h"
#include "dialog_library/line_weight_items.h"
#include "render/aci_palette.h"
#include "render/scene.h"
#include "render/view_colours.h"
#include "support/text.h"

namespace brimlo::web {

namespace {

using db::Access;
using nlohmann::json;

using Counts = std::unordered_map<const BmDbLayerTableRecord*, std::size_t>;

// Builds the rows of the layers panel in two passes over the drawing. The first walks the block
// table and tallies live entities by layer record; the second walks the layer table in order and
// joins each live layer with its tally. The join is by record pointer, so both passes must run
// against the same store without the table changing between them.
Counts objects_by_layer(db::Store& store) {
  Counts counts;
  const BmDbLayerTableRecord* zero = store.layer_zero();
  auto count = [&](const BmDbEntity& e) {
    const BmDbLayerTableRecord* layer = Access::layer(e);
    // An entity without a layer is counted on layer zero, so it is not lost from the totals.
    ++counts[layer ? layer : zero];
  };
  if (!store.contents().block_table) return counts;
  for (BmDbSymbolTableRecord* r : Access::records(*store.contents().block_table)) {
    auto* block = BmDbBlockTableRecord::cast(r);
    if (!block || block->isErased()) continue;
    for (BmDbEntity* e : Access::entities(*block)) {
      if (!e || e->isErased()) continue;
      count(*e);
      // Attributes hang on their block reference and are counted on their own layer, which may
      // differ from that of the reference.
      if (auto* ref = BmDbBlockReference::cast(e))
        for (const BmDbAttribute* a : Access::attributes(*ref))
          if (a && !a->isErased()) count(*a);
    }
  }
  return counts;
}

}  // namespace

json layers_json(BmDbDatabase& db, int lwunits) {
  db::Store& store = brimlo::db::store_of(db);
  json layers = json::array();
  // A drawing without a layer table gives an empty array, not null.
  if (!store.contents().layer_table) return layers;
  Counts counts = objects_by_layer(store);
  BmDbObjectId current = db.clayer();
  for (BmDbSymbolTableRecord* r : Access::records(*store.contents().layer_table)) {
    auto* layer = BmDbLayerTableRecord::cast(r);
    if (!layer || layer->isErased()) continue;
    BmCmColor colour = layer->color();
    std::uint32_t rgb = 0;
    std::string colour_text;
    if (colour.isByColor()) {
      rgb = colour.rgb();
      colour_text =
          std::to_string(colour.red()) + "," + std::to_string(colour.green()) + "," + std::to_string(colour.blue());
    } else {
      // The sign of the index is dropped, so -3 is shown as colour 3.
      int index = std::abs(colour.colorIndex());
      // Index 7 stands for the foreground, which depends on the background; shown_rgb settles it
      // separately for the two swatches.
      rgb = index == 7 ? render::kForeground : render::aci_rgb(index);
      colour_text = std::to_string(index);
    }
    const auto* linetype = BmDbLinetypeTableRecord::cast(Access::linetype(*layer));
    // Layers without objects have no entry in the tally and are reported with 0.
    auto found = counts.find(layer);
    layers.push_back(
        {{"name", text::narrow(layer->name())},
         {"color", colour_text},
         {"swatch", {render::hex_rgb(render::shown_rgb(rgb, true)), render::hex_rgb(render::shown_rgb(rgb, false))}},
         {"linetype", linetype ? text::narrow(linetype->name()) : "Continuous"},
         {"lineWeight", text::narrow(uilib::line_weight_text(layer->lineWeight(), lwunits))},
         {"on", !layer->isOff()},
         {"frozen", layer->isFrozen()},
         {"locked", layer->isLocked()},
         {"current", layer->objectId() == current},
         {"objects", found == counts.end() ? 0 : found->second}});
  }
  return layers;
}

}  // namespace brimlo::web
