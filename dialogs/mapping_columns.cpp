// mapping_columns.cpp - the Mappings column table, computed once when the
// module is loaded from the primary monitor's scale.
#include "dialogs/mapping_columns.h"

#include <cmath>

#include "brimlo/kv_ui_hidpi.h"

namespace {

/// Widths in pixels at scale 1.0, scaled to the nearest pixel (halves away from zero).
CMappingColumn Scaled(UINT headingId, int baseWidth) {
  const double scale = CKvUiHiDpi::GetMonitorDpiXScale(nullptr);
  return {headingId, static_cast<int>(std::lround(baseWidth * scale))};
}

}  // namespace

const CMappingColumn g_mappingColumns[8] = {
    Scaled(8, 120), Scaled(9, 120), Scaled(10, 60), Scaled(11, 60), Scaled(12, 60), Scaled(5, 80), Scaled(13, 60),
    {0, 0},
};
