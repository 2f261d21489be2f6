// load_passes.h - what runs over the store once every section is read:
// reference resolution and repair, as one list of passes run in order. A
// pass fails the read (the fault set in the context) only for what it
// cannot repair.
#pragma once

#include <span>
#include <string_view>

namespace brimlo::dxf {

struct LoadContext;

struct LoadPass {
  std::string_view name;
  bool (*run)(LoadContext& ctx);
};

/// The passes in the order they run.
std::span<const LoadPass> load_passes();
/// Runs them all; false at the first that fails.
bool run_load_passes(LoadContext& ctx);

// The passes, by the files that hold them.
// resolve_passes.cpp
bool resolve_names(LoadContext& ctx);
bool give_handles(LoadContext& ctx);
bool place_entities(LoadContext& ctx);
bool resolve_block_names(LoadContext& ctx);
bool refuse_block_cycles(LoadContext& ctx);
// repair_passes.cpp
bool add_missing_tables(LoadContext& ctx);
bool add_missing_spaces(LoadContext& ctx);
bool add_missing_blocks(LoadContext& ctx);
bool repair_layout_links(LoadContext& ctx);
// layouts.cpp
bool add_missing_layouts(LoadContext& ctx);

}  // namespace brimlo::dxf
