// svg_view.h - the drawing view's picture of model space, as SVG.
#pragma once

#include <string>

#include "brimlo/bm_db_database.h"

namespace brimlo::render {

/// Model space of the database as an SVG document (UTF-8).
std::string model_space_svg(BmDbDatabase& db);

}  // namespace brimlo::render
