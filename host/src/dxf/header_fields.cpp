// header_fields.cpp - reading the header variables the host models.
#include "dxf/header_fields.h"

#include "db/store.h"
#include "dxf/load_context.h"
#include "dxf/names.h"
#include "dxf/reader.h"
#include "support/text.h"

namespace brimlo::dxf {

namespace {

constexpr UnitSetting kUnitSettings[] = {{names::kVarLunits, &db::DrawingUnits::lunits, 1, 5},
                                         {names::kVarLuprec, &db::DrawingUnits::luprec, 0, 8},
                                         {names::kVarAunits, &db::DrawingUnits::aunits, 0, 4},
                                         {names::kVarAuprec, &db::DrawingUnits::auprec, 0, 8}};

// A unit setting out of range or malformed keeps its default: it only
// affects how numbers are shown.
void read_unit(db::Store& store, std::string_view var, std::string_view value) {
  for (const UnitSetting& s : kUnitSettings) {
    long v = 0;
    if (var == s.name && parse_int(value, v) && v >= s.low && v <= s.high) store.filling().units.*(s.field) = static_cast<int>(v);
  }
}

}  // namespace

std::span<const UnitSetting> unit_settings() { return kUnitSettings; }

bool read_header_fields(std::span<const RawTag> tags, LoadContext& ctx) {
  db::Store& store = ctx.store;
  std::string_view var;
  bool saw_release = false;
  for (const RawTag& tag : tags) {
    if (tag.code == 9) {
      var = tag.value;
    } else if (var == names::kVarRelease && tag.code == 1) {
      store.filling().release = std::string(tag.value);
      saw_release = true;
    } else if (var == names::kVarCodepage && tag.code == 3) {
      store.filling().codepage = std::string(tag.value);
    } else if (var == names::kVarHandseed && tag.code == 5) {
      if (!parse_handle(tag.value, store.filling().file_handseed)) {
        ctx.cursor.fail(Brim::eBadDxfValue, ctx.cursor.line_of(tag.offset) + 1, "malformed handle seed");
        return false;
      }
    } else if (var == names::kVarClayer && tag.code == 8) {
      ctx.clayer_name = text::widen(tag.value);  // resolved once the layer table is read
    } else if (var == names::kVarCeltype && tag.code == 6) {
      store.filling().celtype = text::widen(tag.value);
    } else if (var == names::kVarPlotStyleMode && tag.code == 290) {
      store.filling().color_dependent = tag.value.find('1') != std::string_view::npos;
    } else if (tag.code == 70) {
      read_unit(store, var, tag.value);
    }
  }
  ctx.generation = legacy::generation_of(saw_release ? std::string_view(store.contents().release) : std::string_view());
  // Older releases are upgraded object by object on reading, so their entities cannot stay as text.
  if (ctx.filter && ctx.generation == legacy::Generation::kCurrent) {
    store.filling().unloaded = std::make_unique<db::UnloadedEntities>();
    store.filling().unloaded->layers = ctx.filter->layers;
  }
  return true;
}

}  // namespace brimlo::dxf
