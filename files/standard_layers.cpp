// standard_layers.cpp - reading standard layers and their saved names.
#include "files/standard_layers.h"

#include <cstdlib>

#include "brimlo/bm_ed.h"
#include "files/mapping_app.h"

std::unique_ptr<CLyrRcd> TargetRecordOf(const BmDbLayerTableRecord* layer, bool namedPlotStyles) {
  auto record = std::make_unique<CLyrRcd>();
  record->m_name = layer->name().c_str();
  record->m_color = layer->color();
  // A linetype the file does not define reads as continuous, with a message.
  record->m_linetype = ReadLayerLinetypeName(layer);
  record->m_lineWeight = layer->lineWeight();
  record->m_transparency = layer->transparency();
  record->m_description = layer->description().c_str();
  if (namedPlotStyles) {
    if (wchar_t* plotStyle = GetLayerPlotStyleName(layer)) {
      record->m_plotStyle = plotStyle;
      std::free(plotStyle);
    }
  }
  return record;
}

std::vector<CString> SavedNames(const BmDbLayerTableRecord* layer) {
  std::vector<CString> names;
  layer->xDataStrings(
      kMappingAppName, [](const wchar_t* text, void* to) { static_cast<std::vector<CString>*>(to)->emplace_back(text); },
      &names);
  return names;
}

void MapSavedNames(const std::vector<CString>& names, CLyrRcd* target, const CNameIndex& sources, CObList& mapped,
                   std::vector<CPatternRule>& rules) {
  std::vector<std::wstring_view> literal;
  literal.reserve(names.size());
  for (const CString& name : names) {
    if (IsLayerNamePattern(name))
      rules.push_back({name, target});
    else
      literal.emplace_back(name.GetString(), static_cast<std::size_t>(name.GetLength()));
  }
  sources.FindEachNamed(literal, [&](CLyrRcd* source) {
    if (source->m_mapped) return false;
    source->m_target = target;
    source->m_mapped = true;
    mapped.AddTail(source);
    return false;
  });
}
