// drawing_settings.h - the header variables that change how the drawing view
// draws: the global linetype scale and whether line weights show.
#pragma once

#include "db/store.h"

namespace brimlo::render {

struct DrawingSettings {
  double ltscale = 1;      ///< $LTSCALE; a value that is not positive counts as 1
  bool lwdisplay = false;  ///< $LWDISPLAY
};

/// The settings of the drawing's header as read (defaults where it has none).
DrawingSettings drawing_settings(const db::Store& store);

}  // namespace brimlo::render
