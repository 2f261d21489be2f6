// resolve_passes.cpp - resolving the references read as names and handles:
// layers and linetypes by name, handles for the objects read without one (or
// with one that was taken), entities of the ENTITIES section into their
// blocks, block references to their blocks; and refusing blocks that insert
// themselves.
#include <algorithm>
#include <unordered_map>

#include "db/access.h"
#include "db/store.h"
#include "dxf/load_context.h"
#include "dxf/load_passes.h"
#include "dxf/names.h"
#include "dxf/record_templates.h"
#include "support/text.h"

namespace brimlo::dxf {

using db::Access;

namespace {

/// How many entities ahead the walks over all of them fetch the next ones.
constexpr std::size_t kAhead = 8;

/// A layer that entities name but the table lacks: known to the database but
/// written only once changed, so that an unchanged drawing saves as it was
/// read; it takes its handle then. Readers take such layers in silently, as
/// the format lets entities name layers the table lacks.
BmDbLayerTableRecord* implied_layer(LoadContext& ctx, const std::wstring& name) {
  db::Store& store = ctx.store;
  auto* layer = static_cast<BmDbLayerTableRecord*>(store.lookup(store.contents().layer_table, name));
  if (layer) return layer;
  layer = store.make<BmDbLayerTableRecord>();
  Access::name(*layer) = name;
  Access::type(*layer) = "LAYER";
  Access::db(*layer) = store.database();
  Access::owner(*layer) = store.contents().layer_table->handle().value();
  Access::set_span(*layer, store.keep(record_template(*layer)));
  Access::linetype(*layer) = store.linetype_named(names::kContinuous);
  Access::records(*store.contents().layer_table).push_back(layer);
  store.index_record(store.contents().layer_table, layer);
  store.imply(layer);
  return layer;
}

BmDbBlockTableRecord* block_of_owner(const db::Store& store, const BmDbEntity& entity) {
  return BmDbBlockTableRecord::cast(store.find(Access::owner(entity)));
}

BmDbBlockTableRecord* space_named(const db::Store& store, std::wstring_view name) {
  for (BmDbBlockTableRecord* b : store.contents().blocks)
    if (text::equal_ignoring_case(b->name(), name)) return b;
  return nullptr;
}

}  // namespace

bool resolve_names(LoadContext& ctx) {
  db::Store& store = ctx.store;
  Pending& pending = ctx.pending;
  for (auto& [entity, name] : pending.layer_names) Access::layer(*entity) = implied_layer(ctx, name);
  pending.layer_names.clear();
  // Unloaded entities imply their layers just as loaded ones do.
  if (store.contents().unloaded)
    for (const std::wstring& name : store.contents().unloaded->layer_spellings) implied_layer(ctx, name);
  for (auto& [entity, name] : pending.linetype_names)
    if (BmDbLinetypeTableRecord* linetype = store.linetype_named(name)) Access::linetype(*entity) = linetype;
  pending.linetype_names.clear();
  return true;
}

bool give_handles(LoadContext& ctx) {
  db::Store& store = ctx.store;
  if (store.contents().unloaded) {
    bool unique = store.filling().unloaded->seal();
    for (std::uint64_t h : store.contents().unloaded->handles()) unique = unique && !store.find(h);
    if (!unique) return ctx.fail(Brim::eDuplicateHandle, "a handle of an unloaded entity is used twice");
  }
  // New handles start above every handle of the file (the seed may be too low).
  std::uint64_t above = ctx.max_handle + 1;  // 0 when the file uses the largest handle
  store.start_handles_at(above == 0 ? 0 : std::max(store.contents().file_handseed, above));
  for (BmDbObject* o : ctx.unhandled) {
    store.adopt(o, store.new_handle());
    Access::changed(*o) |= Access::kChangedIdentity;
  }
  for (BmDbObject* o : ctx.rehandled) {
    store.adopt(o, store.new_handle());
    Access::changed(*o) |= Access::kChangedIdentity;
    ctx.repairs.note(Repair::kDuplicateHandle);
  }
  for (auto [object, owner] : ctx.owned_by) {
    Access::owner(*object) = owner->handle().value();
    Access::changed(*object) |= Access::kChangedIdentity;
  }
  ctx.owned_by.clear();
  return true;
}

bool place_entities(LoadContext& ctx) {
  db::Store& store = ctx.store;
  const BmDbBlockTableRecord* last_block = nullptr;
  bool last_in_section = false;
  // Those that stay in the ENTITIES section move to the front of the list,
  // which then becomes (or joins) the section's list: no second copy of it.
  std::size_t kept = 0;
  // Each block's list is sized once for the entities that name it as their
  // owner, counted by runs: no list grows by copies of itself.
  std::unordered_map<std::uint64_t, std::size_t> owned_by;
  for (std::size_t i = 0; i < ctx.loose.size();) {
    std::uint64_t owner = Access::owner(*ctx.loose[i]);
    std::size_t end = i + 1;
    for (; end < ctx.loose.size() && Access::owner(*ctx.loose[end]) == owner; ++end)
      if (end + kAhead < ctx.loose.size()) __builtin_prefetch(ctx.loose[end + kAhead]);
    owned_by[owner] += end - i;
    i = end;
  }
  // Entities come in runs of one owner: its block is looked up once a run.
  std::uint64_t run_owner = 0;
  BmDbBlockTableRecord* run_block = nullptr;
  for (std::size_t i = 0; i < ctx.loose.size(); ++i) {
    BmDbEntity* e = ctx.loose[i];
    if (i + kAhead < ctx.loose.size()) __builtin_prefetch(ctx.loose[i + kAhead]);
    if (Access::owner(*e) != run_owner || !run_block) {
      run_owner = Access::owner(*e);
      run_block = block_of_owner(store, *e);
    }
    BmDbBlockTableRecord* block = run_block;
    bool repaired = !block && Access::owner(*e) != 0;
    if (!block) {
      // Without an owner of its own, the paper-space flag 67 decides, as the file's own layout did.
      block = space_named(store, ctx.paper.count(e) ? names::kPaperSpaceW : names::kModelSpaceW);
    }
    if (!block) return ctx.fail(Brim::eBadDxfStructure, "entities without a model space block");
    if (repaired) {
      // The owner the file names does not exist: the entity belongs where it stands.
      Access::changed(*e) |= Access::kChangedIdentity;
      ctx.repairs.note(Repair::kMissingOwner);
    }
    Access::owner(*e) = block->handle().value();
    // Those of an ordinary block are written with it, in BLOCKS.
    if (block != last_block) {
      last_block = block;
      if (auto count = owned_by.find(block->handle().value()); count != owned_by.end()) {
        Access::entities(*block).reserve(Access::entities(*block).size() + count->second);
        owned_by.erase(count);
      }
      last_in_section = store.entities_in_entities_section(block);
    }
    Access::entities(*block).push_back(e);
    if (last_in_section) ctx.loose[kept++] = e;
  }
  ctx.loose.resize(kept);
  if (store.contents().entities.empty())
    store.filling().entities = std::move(ctx.loose);
  else
    store.filling().entities.insert(store.filling().entities.end(), ctx.loose.begin(), ctx.loose.end());
  std::vector<BmDbEntity*>().swap(ctx.loose);
  return true;
}

bool resolve_block_names(LoadContext& ctx) {
  db::Store& store = ctx.store;
  for (auto& [insert, name] : ctx.pending.block_names) {
    BmDbSymbolTableRecord* record = store.contents().block_table ? store.lookup(store.contents().block_table, name) : nullptr;
    Access::block(*insert) = record ? record->handle().value() : 0;
  }
  for (auto [insert, record] : ctx.pending.block_records) Access::block(*insert) = record->handle().value();
  std::vector<std::pair<BmDbBlockReference*, std::wstring>>().swap(ctx.pending.block_names);
  std::vector<std::pair<BmDbBlockReference*, BmDbSymbolTableRecord*>>().swap(ctx.pending.block_records);
  return true;
}

bool refuse_block_cycles(LoadContext& ctx) {
  // Depth-first walk of block references with a stack of its own, so that
  // deeply nested blocks cannot exhaust the call stack; a block reached again
  // while it is still on the stack is a cycle.
  const db::Store& store = ctx.store;
  enum class Mark { kNew, kOnStack, kDone };
  std::unordered_map<const BmDbBlockTableRecord*, Mark> marks;
  auto target_of = [&](const BmDbEntity* e) -> const BmDbBlockTableRecord* {
    auto* insert = BmDbBlockReference::cast(e);
    return insert ? BmDbBlockTableRecord::cast(store.find(Access::block(*insert))) : nullptr;
  };
  std::vector<std::pair<const BmDbBlockTableRecord*, std::size_t>> stack;
  for (const BmDbBlockTableRecord* root : store.contents().blocks) {
    if (marks[root] != Mark::kNew) continue;
    marks[root] = Mark::kOnStack;
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
      auto& [block, next] = stack.back();
      const auto& entities = Access::entities(*block);
      if (next == entities.size()) {
        marks[block] = Mark::kDone;
        stack.pop_back();
        continue;
      }
      // Entities lie far apart in memory: the one a few steps on is fetched while this one is asked.
      if (next + kAhead < entities.size()) __builtin_prefetch(entities[next + kAhead]);
      const BmDbBlockTableRecord* target = target_of(entities[next++]);
      if (!target) continue;
      Mark& mark = marks[target];
      if (mark == Mark::kOnStack) return ctx.fail(Brim::eSelfReferencingBlock, "");
      if (mark == Mark::kNew) {
        mark = Mark::kOnStack;
        stack.emplace_back(target, 0);
      }
    }
  }
  return true;
}

}  // namespace brimlo::dxf
