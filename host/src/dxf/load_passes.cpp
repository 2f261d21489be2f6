// load_passes.cpp - the list of passes run after reading.
#include "dxf/load_passes.h"

#include "dxf/legacy_upgrade.h"
#include "dxf/load_context.h"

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

constexpr LoadPass kPasses[] = {
    {"legacy structure", add_legacy_structure},
    {"handles", give_handles},
    {"missing tables", add_missing_tables},
    {"names", resolve_names},
    {"entities", place_entities},
    {"block names", resolve_block_names},
    {"missing blocks", add_missing_blocks},
    {"layout links", repair_layout_links},
    {"block cycles", refuse_block_cycles},
    {"legacy upgrade", upgrade_legacy},
    {"missing layouts", add_missing_layouts},
};

}  // namespace

std::span<const LoadPass> load_passes() { return kPasses; }

bool run_load_passes(LoadContext& ctx) {
  for (const LoadPass& pass : kPasses)
    if (!pass.run(ctx)) return false;
  return true;
}

}  // namespace brimlo::dxf
