// layers_json.h - the drawing's layer table for the page's layers panel: each
// layer's properties and states and the number of objects on it.
#pragma once

#include <nlohmann/json.hpp>

#include "brimlo/brimlo_db.h"

namespace brimlo::web {

/// The layers in table order. Objects count the entities of model space, of
/// the layouts and of the block definitions, and the attributes of block
/// references; lwunits picks the line weights' unit (1 millimetres, 0 inches).
nlohmann::json layers_json(BmDbDatabase& db, int lwunits);

}  // namespace brimlo::web
