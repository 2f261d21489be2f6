// load_passes.cpp - the list of passes run after reading.
#include "dxf/load_passes.h"

#include "dxf/current_form.h"
#include "dxf/legacy_upgrade.h"
#include "dxf/load_context.h"
#include "dxf/names.h"
#include "db/store.h"

namespace brimlo::dxf {

namespace {

/// Drawings before R13 lack tables, records and the layout blocks the later releases have.
bool add_legacy_structure(LoadContext& ctx) {
  if (ctx.generation == legacy::Generation::kR12)
    legacy::add_missing_structure(ctx.store, ctx.pending,
                                  [&ctx](std::string text) { return ctx.synthesize(std::move(text)); });
  return true;
}

bool upgrade_legacy(LoadContext& ctx) {
  legacy::upgrade(ctx.store, ctx.generation);
  return true;
}

/// Before a model space is added or layouts are: one under another name takes its own.
bool name_model_space(LoadContext& ctx) {
  if (ctx.generation != legacy::Generation::kR12) current::name_model_space(ctx.store, ctx.notes);
  return true;
}

bool bring_to_current(LoadContext& ctx) {
  bool older = ctx.generation != legacy::Generation::kCurrent;
  current::Source source{older, older || ctx.store.contents().release < names::kCurrentRelease};
  current::bring_to_current(ctx.store, source, ctx.notes);
  return true;
}

constexpr LoadPass kPasses[] = {
    {"legacy structure", add_legacy_structure},
    {"handles", give_handles},
    {"missing tables", add_missing_tables},
    {"names", resolve_names},
    {"entities", place_entities},
    {"model space name", name_model_space},
    {"missing spaces", add_missing_spaces},
    {"block names", resolve_block_names},
    {"missing blocks", add_missing_blocks},
    {"layout links", repair_layout_links},
    {"block cycles", refuse_block_cycles},
    {"legacy upgrade", upgrade_legacy},
    {"missing layouts", add_missing_layouts},
    {"current form", bring_to_current},
};

}  // namespace

std::span<const LoadPass> load_passes() { return kPasses; }

bool run_load_passes(LoadContext& ctx) {
  for (const LoadPass& pass : kPasses)
    if (!pass.run(ctx)) return false;
  return true;
}

}  // namespace brimlo::dxf
