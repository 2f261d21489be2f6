// layer_properties.h - CLayerProperties: what the standards check compares
// of a layer, read from a drawing's layer, and the table of the compared
// properties with the texts the report shows.
#pragma once

#include "brimlo/afx_string.h"
#include "brimlo/bm_cm_color.h"
#include "brimlo/bm_cm_transparency.h"
#include "brimlo/bm_db_symbol_table_record.h"

struct CLayerProperties {
  CString m_name;
  BmCmColor m_color;
  CString m_linetype;
  int m_lineWeight = 0;
  BmCmTransparency m_transparency;
  /// Read only from a drawing of named plot styles.
  bool m_namedPlotStyles = false;
  CString m_plotStyle;
};

/// The layer's properties; the plot style only when namedPlotStyles is set.
CLayerProperties PropertiesOf(const BmDbLayerTableRecord* layer, bool namedPlotStyles);

/// One compared property: its name's string-table entry and the text the
/// report shows for a layer; two layers differ in it when the texts differ
/// (ignoring case where names are compared).
struct CComparedProperty {
  UINT m_nameId;
  CString (*m_text)(const CLayerProperties& layer);
  bool m_ignoreCase;
  /// Compared only when both drawings use named plot styles.
  bool m_plotStyle;
};

/// Whether the layer differs from the standard layer in the property.
bool Differs(const CComparedProperty& property, const CLayerProperties& layer, const CLayerProperties& standard);

extern const CComparedProperty g_comparedProperties[5];
