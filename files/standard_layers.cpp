// standard_layers.cpp - reading standard layers and their saved names.
#include "files/standard_layers.h"

#include <cstdlib>

#include "brimlo/bm_ed.h"
#include "files/mapping_app.h"

// Turns a layer of a drawing into a free-standing target record, and the source names saved in its
// extended data into mappings. Names arrive as a list through Add or straight from the layer
// through AddSavedOn; both hand them to Take, which diverts patterns to the caller's rules. Map
// comes last, once the names are gathered, and marks the matching source records as mapped.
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
    // The name comes back in storage that the caller must release with free, so it is copied into
    // the record first. Null leaves the record's plot style as it was.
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

void CSavedNames::Take(const wchar_t* name, CLyrRcd* target, std::vector<CPatternRule>& rules) {
  if (IsLayerNamePattern(name)) {
    rules.push_back({name, target});
    return;
  }
  // The two vectors run in parallel: Map finds a name's target by the name's index, so both must
  // grow together.
  m_names.emplace_back(name);
  m_targets.push_back(target);
}

void CSavedNames::Add(const std::vector<CString>& names, CLyrRcd* target, std::vector<CPatternRule>& rules) {
  for (const CString& name : names) Take(name, target, rules);
}

void CSavedNames::AddSavedOn(const BmDbLayerTableRecord* layer, CLyrRcd* target, std::vector<CPatternRule>& rules) {
  // The callback takes a single pointer, so the three things Take needs travel in one struct.
  struct CTaking {
    CSavedNames* m_names;
    CLyrRcd* m_target;
    std::vector<CPatternRule>* m_rules;
  } taking{this, target, &rules};
  layer->xDataStrings(
      kMappingAppName,
      [](const wchar_t* text, void* to) {
        auto* t = static_cast<CTaking*>(to);
        t->m_names->Take(text, t->m_target, *t->m_rules);
      },
      &taking);
}

void CSavedNames::Map(const CNameIndex& sources, CObList& mapped) const {
  // The views point into m_names, which must not change during the lookup.
  std::vector<std::wstring_view> literal;
  literal.reserve(m_names.size());
  for (const CString& name : m_names) literal.emplace_back(name.GetString(), static_cast<std::size_t>(name.GetLength()));
  sources.FindEachNamed(literal, [&](CLyrRcd* source, std::size_t i) {
    // An earlier mapping wins: a source that already has a target keeps it and is not appended
    // again.
    if (source->m_mapped) return false;
    source->m_target = m_targets[i];
    source->m_mapped = true;
    mapped.AddTail(source);
    return false;
  });
}
