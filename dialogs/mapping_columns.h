// mapping_columns.h - the columns of the Mappings list: heading and width at
// the display scale the module was loaded with.
#pragma once

#include "brimlo/win_types.h"

struct CMappingColumn {
  UINT m_headingId;  ///< string-table entry; 0 ends the table
  int m_width;       ///< pixels
};

/// Source, target, colour, linetype, line weight, transparency, plot style;
/// then the end entry.
extern const CMappingColumn g_mappingColumns[8];
