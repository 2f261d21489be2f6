// drawing_settings.cpp - reading the view's header variables from the header as it was read.
#include "render/drawing_settings.h"

#include "dxf/names.h"
#include "render/entity_tags.h"

namespace brimlo::render {

// A tag of code 9 names a variable and the tags after it hold its value, so var remembers the
// latest name. Variables that are absent keep the defaults of DrawingSettings.
DrawingSettings drawing_settings(const db::Store& store) {
  DrawingSettings settings;
  for (const db::Section& section : store.contents().sections) {
    if (section.kind != db::SectionKind::kHeader) continue;
    EntityTags tags;
    tags.read(section.raw);
    std::string_view var;
    for (const dxf::RawTag& tag : tags.tags()) {
      if (tag.code == 9) {
        var = tag.value;
      } else if (var == dxf::names::kVarLtscale && tag.code == 40) {
        double v = 0;
        // Zero, negative or unreadable scales leave the setting as it was.
        if (parse_real(tag.value, v) && usable(v) && v > 0) settings.ltscale = v;
      } else if (var == dxf::names::kVarLwdisplay && tag.code == 290) {
        long v = 0;
        // Here an unreadable number sets false instead.
        settings.lwdisplay = parse_int(tag.value, v) && v != 0;
      }
    }
  }
  return settings;
}

}  // namespace brimlo::render
