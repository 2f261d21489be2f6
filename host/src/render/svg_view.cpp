// svg_view.cpp - model space to SVG: the scene of what shows, then its document.
#include "render/svg_view.h"

#include "render/scene_builder.h"
#include "render/svg_writer.h"

namespace brimlo::render {

std::string model_space_svg(BmDbDatabase& db) {
  Scene scene;
  SceneBuilder(brimlo::db::store_of(db), scene).model_space();
  scene.clip_endless_lines(kMargin);
  return svg_document(scene);
}

}  // namespace brimlo::render
