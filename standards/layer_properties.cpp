// layer_properties.cpp - reading the compared properties of a layer and
// showing them as the report does.
#include "standards/layer_properties.h"

#include "brimlo/bm_db_database.h"
#include "entry/colour_text.h"
#include "entry/resource_access.h"

namespace {

// Reads a layer into a record of its own and turns each compared property into the text the report
// shows. The table ties a property's name to its text function and its comparison rules, and
// Differs works from those texts rather than from the raw values. What the report would show alike
// therefore counts as equal.
constexpr UINT kColour = 8;
constexpr UINT kLinetype = 9;
constexpr UINT kLineWeight = 10;
constexpr UINT kTransparency = 11;
constexpr UINT kPlotStyle = 12;
constexpr UINT kMillimetres = 13;

CString LinetypeNameOf(const BmDbLayerTableRecord* layer) {
  BmDbLinetypeTableRecord* linetype = nullptr;
  // When the linetype record cannot be opened, the name the layer keeps for a missing linetype
  // stands in, so there is still something to compare and show.
  if (bmdbOpenObject(linetype, layer->linetypeObjectId(), BmDb::kForRead) != Brim::eOk)
    return layer->missingLinetypeName().c_str();
  // Taken into a string of its own before the record is closed.
  CString name = linetype->name().c_str();
  (void)linetype->close();
  return name;
}

CString ColourText(const CLayerProperties& layer) { return ColourNumberText(layer.m_color); }

CString LinetypeText(const CLayerProperties& layer) { return layer.m_linetype; }

CString LineWeightText(const CLayerProperties& layer) {
  // The default weight is a marker and not a width, so it is shown by its reserved name instead of
  // being divided.
  if (layer.m_lineWeight == BmDb::kLnWtByLwDefault) return bmdbGetReservedString(BmDb::kDefault);
  CString text;
  // Weights are held in hundredths of a millimetre: 25 is shown as 0.25.
  text.Format(LoadResourceString(kMillimetres).GetString(), layer.m_lineWeight / 100.0);
  return text;
}

// As percentages (0 opaque): a layer's default and a solid alpha are the same.
CString TransparencyText(const CLayerProperties& layer) {
  // Alpha 255 gives 0, alpha 0 gives 100 and alpha 127 gives 12800 / 255 = 50. The division rounds
  // down, so alpha 254 also gives 0 and equals a solid layer.
  const unsigned percent =
      layer.m_transparency.isByAlpha() ? (25500u - 100u * layer.m_transparency.alpha()) / 255u : 0u;
  CString text;
  text.Format(L"%d%%", static_cast<int>(percent));
  return text;
}

CString PlotStyleText(const CLayerProperties& layer) { return layer.m_plotStyle; }

}  // namespace

// The order here is the order of a layer's lines in the report. The two flags are ignoring case,
// set for the names, and plot style, set for the last entry alone.
const CComparedProperty g_comparedProperties[5] = {
    {kColour, ColourText, false, false},         {kLinetype, LinetypeText, true, false},
    {kLineWeight, LineWeightText, false, false}, {kTransparency, TransparencyText, false, false},
    {kPlotStyle, PlotStyleText, true, true},
};

CLayerProperties PropertiesOf(const BmDbLayerTableRecord* layer, bool namedPlotStyles) {
  CLayerProperties properties;
  properties.m_name = layer->name().c_str();
  properties.m_color = layer->color();
  properties.m_linetype = LinetypeNameOf(layer);
  properties.m_lineWeight = layer->lineWeight();
  properties.m_transparency = layer->transparency();
  properties.m_namedPlotStyles = namedPlotStyles;
  if (namedPlotStyles) properties.m_plotStyle = layer->plotStyleName().kwszPtr();
  return properties;
}

bool Differs(const CComparedProperty& property, const CLayerProperties& layer, const CLayerProperties& standard) {
  // Without named styles on both sides, at least one text was never read, and comparing it would
  // report a false difference.
  if (property.m_plotStyle && !(layer.m_namedPlotStyles && standard.m_namedPlotStyles)) return false;
  const CString ours = property.m_text(layer);
  const CString theirs = property.m_text(standard);
  return property.m_ignoreCase ? ours.CompareNoCase(theirs) != 0 : ours.Compare(theirs) != 0;
}
