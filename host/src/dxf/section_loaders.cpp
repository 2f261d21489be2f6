// section_loaders.cpp - the objects of each section, in file order.
#include "dxf/section_loaders.h"

#include "db/access.h"
#include "db/store.h"
#include "dxf/header_fields.h"
#include "dxf/legacy_upgrade.h"
#include "dxf/load_context.h"
#include "dxf/names.h"
#include "dxf/object_types.h"
#include "dxf/partial_filter.h"
#include "support/text.h"

namespace brimlo::dxf {

using db::Access;

namespace {

bool fail_structure(LoadContext& ctx, std::string detail) {
  ctx.cursor.fail_object(Brim::eBadDxfStructure, std::move(detail));
  return false;
}

/// Reads one entity, current in the cursor, and for INSERT and POLYLINE the
/// attributes or vertices after it. With a place, one the filter leaves out
/// is kept there as text.
bool read_entity(LoadContext& ctx, const BmDbBlockTableRecord* block, std::vector<BmDbEntity*>& out,
                 const Place* place) {
  SpanCursor& cursor = ctx.cursor;
  if (place) {
    PartialFilter filter(ctx);
    if (filter.leaves_out(*place)) return filter.keep(*place);
  }
  BmDbObject* object = ctx.make();
  if (!object) return false;
  auto* entity = BmDbEntity::cast(object);
  if (!entity) return fail_structure(ctx, std::string(cursor.current().type) + " is not an entity");
  if (Access::owner(*entity) == 0 && !block) {
    // Paper space holds the owner-less entities flagged so (files before R2000).
    const RawTag* space = ctx.made_view().common(67);
    if (space && space->value.find('1') != std::string_view::npos) ctx.paper.insert(entity);
  }
  // Only inserts and polylines have children: the others are not asked what they are.
  std::string_view child_type = child_type_of(cursor.current().type);
  auto* insert = child_type.empty() ? nullptr : BmDbBlockReference::cast(entity);
  auto* polyline = child_type.empty() ? nullptr : BmDbPolylineBase::cast(entity);
  while ((insert || polyline) && (cursor.next_type() == child_type || cursor.next_type() == "SEQEND")) {
    if (!cursor.advance()) return false;
    BmDbObject* child = ctx.make();
    if (!child) return false;
    if (cursor.current().type == "SEQEND") {
      auto* end = static_cast<BmDbSequenceEnd*>(child);
      if (insert)
        Access::seqend(*insert) = end;
      else
        Access::seqend(*polyline) = end;
      break;
    }
    if (insert) {
      Access::attributes(*insert).push_back(static_cast<BmDbAttribute*>(child));
    } else if (auto* vertex = BmDbVertex::cast(child)) {
      Access::vertices(*polyline).push_back(vertex);
    } else {
      return fail_structure(ctx, "malformed vertex");
    }
  }
  out.push_back(entity);
  return true;
}

/// Whether an entity of the ENTITIES section is written there again.
bool stays_in_entities_section(const db::Store& store, const BmDbEntity& entity) {
  std::uint64_t owner = Access::owner(entity);
  auto* block = BmDbBlockTableRecord::cast(store.find(owner));
  return owner == 0 || !block || store.entities_in_entities_section(block);
}

/// The record a BLOCK belongs to: the one its owner names, unless that one has
/// its block already; else the one of its name; else one made for it.
BmDbBlockTableRecord* record_of_block(LoadContext& ctx, BmDbBlockBegin& begin, std::wstring& name) {
  db::Store& store = ctx.store;
  bool r12 = ctx.generation == legacy::Generation::kR12;
  if (r12) name = legacy::block_name(name);
  auto* record = BmDbBlockTableRecord::cast(store.find(Access::owner(begin)));
  if (record && Access::begin(*record)) record = nullptr;
  if (!record && store.contents().block_table) record = static_cast<BmDbBlockTableRecord*>(store.lookup(store.contents().block_table, name));
  if (record) return record;
  auto synthesize = [&ctx](std::string text) { return ctx.synthesize(std::move(text)); };
  if (r12) return legacy::add_block_record(store, name, synthesize);
  // A block without its record (arrow heads of dimensions, some writers' blocks) gets one.
  if (!store.contents().block_table) {
    ctx.synthesize("  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n0\n330\n0\n100\n" + std::string(names::kSubclassSymbolTable) +
                   "\n 70\n0\n");
    ctx.repairs.note(Repair::kMissingTable, "BLOCK_RECORD");
  }
  std::string text = "  0\nBLOCK_RECORD\n100\n" + std::string(names::kSubclassRecord) + "\n100\n" +
                     std::string(names::kSubclassBlockRecord) + "\n  2\n" + text::narrow(name) + "\n 70\n0\n";
  record = BmDbBlockTableRecord::cast(ctx.synthesize(std::move(text)));
  if (!record || !store.contents().block_table) return nullptr;
  ctx.owned_by.emplace_back(record, store.contents().block_table);
  store.append_record(store.contents().block_table, record);
  ctx.repairs.note(Repair::kBlockWithoutRecord, text::narrow(name));
  return record;
}

/// BLOCK and ENDBLK name their record as owner; where a file has them name
/// something else that does not exist, or a record was made for them, the
/// record they stand in becomes it.
void own_by_record(LoadContext& ctx, BmDbEntity& e, BmDbBlockTableRecord& record, bool new_record) {
  std::uint64_t owner = Access::owner(e);
  bool dangling = owner != 0 && !BmDbBlockTableRecord::cast(ctx.store.find(owner));
  if (dangling) ctx.repairs.note(Repair::kMissingOwner);
  if (dangling || (new_record && owner == 0 && ctx.generation == legacy::Generation::kCurrent))
    ctx.owned_by.emplace_back(&e, &record);
}

}  // namespace

bool load_header(LoadContext& ctx, std::string_view& text) {
  SpanCursor& cursor = ctx.cursor;
  const ObjectSpan& section = cursor.current();
  std::uint64_t start = section.offset;
  std::vector<RawTag> vars(section.tags.begin() + 1, section.tags.end());
  // Some writers put an ENDSEC amid the variables: the header goes on after it.
  std::string joined;
  std::uint64_t piece = start;
  while (cursor.advance()) {
    const ObjectSpan& o = cursor.current();
    bool stray = o.type == "ENDSEC" && !o.tags.empty() && o.tags.front().code == 9;
    if (o.type == "ENDSEC" && !stray) {
      if (!joined.empty()) {
        joined.append(cursor.text().substr(piece, cursor.next_offset() - piece));
        text = ctx.store.keep(std::move(joined));
      } else {
        text = cursor.text().substr(start, cursor.next_offset() - start);
      }
      return read_header_fields(vars, ctx);
    }
    if (!stray) return fail_structure(ctx, "unexpected " + std::string(o.type) + " in the HEADER section");
    joined.append(cursor.text().substr(piece, o.offset - piece));
    piece = o.tags.front().offset;
    vars.insert(vars.end(), o.tags.begin(), o.tags.end());
    ctx.repairs.note(Repair::kSplitHeader);
  }
  return false;
}

bool load_tables(LoadContext& ctx) {
  SpanCursor& cursor = ctx.cursor;
  db::Store& store = ctx.store;
  for (;;) {
    if (!cursor.advance()) return false;
    if (cursor.current().type == "ENDSEC") break;
    if (cursor.current().type != "TABLE")
      return fail_structure(ctx, "expected TABLE, found " + std::string(cursor.current().type));
    const ObjectSpan& head = cursor.current();
    BmDbSymbolTable* table = ctx.make_table(head.type, head.tags, head.text);
    if (!table) return false;
    std::string table_name;
    for (const RawTag& t : head.tags)
      if (t.code == 2) {
        table_name = std::string(trimmed(t.value));
        break;
      }
    const TableType* kind = table_type(table_name);
    for (;;) {
      if (!cursor.advance()) return false;
      std::string_view type = cursor.current().type;
      if (type == "ENDTAB") break;
      if (is_structural(type)) return fail_structure(ctx, "table " + table_name + " lacks its ENDTAB");
      BmDbObject* object = ctx.make();
      if (!object) return false;
      auto* record = BmDbSymbolTableRecord::cast(object);
      // The standard tables name the type of their records.
      if (!record || (kind && type != kind->name))
        return fail_structure(ctx, std::string(type) + " in table " + table_name);
      Access::records(*table).push_back(record);
      store.index_record(table, record);
    }
  }
  if (store.contents().layer_table && !ctx.clayer_name.empty())
    store.filling().clayer = static_cast<BmDbLayerTableRecord*>(store.lookup(store.contents().layer_table, ctx.clayer_name));
  // Layers name their linetypes; the linetype table may come after the layer table
  // (or be missing, and added with its standard records later).
  if (!store.contents().linetype_table) return true;
  for (auto& [layer, name] : ctx.pending.layer_linetypes) Access::linetype(*layer) = store.linetype_named(name);
  ctx.pending.layer_linetypes.clear();
  return true;
}

bool load_blocks(LoadContext& ctx) {
  SpanCursor& cursor = ctx.cursor;
  db::Store& store = ctx.store;
  for (;;) {
    if (!cursor.advance()) return false;
    if (cursor.current().type == "ENDSEC") return true;
    if (cursor.current().type != "BLOCK")
      return fail_structure(ctx, "expected BLOCK, found " + std::string(cursor.current().type));
    auto* begin = static_cast<BmDbBlockBegin*>(ctx.make());
    if (!begin) return false;
    std::wstring name = std::move(ctx.pending.block_begin_name);
    std::size_t made = ctx.unhandled.size();
    BmDbBlockTableRecord* record = record_of_block(ctx, *begin, name);
    if (!record || Access::begin(*record))
      return fail_structure(ctx, "block " + text::narrow(name) + " has no block record of its own");
    bool new_record = ctx.unhandled.size() > made;
    Access::begin(*record) = begin;
    own_by_record(ctx, *begin, *record, new_record);
    // Layout entities found here are written in ENTITIES, where the current format keeps them.
    bool in_entities = store.entities_in_entities_section(record);
    bool filtered = store.contents().unloaded && store.is_layout_block(record);
    std::vector<BmDbEntity*> entities;
    for (;;) {
      if (!cursor.advance()) return false;
      std::string_view type = cursor.current().type;
      if (type == "ENDBLK") break;
      if (is_structural(type)) return fail_structure(ctx, "block " + text::narrow(name) + " lacks its ENDBLK");
      const BmDbEntity* last = entities.empty() ? nullptr : entities.back();
      Place place = in_entities ? Place{nullptr, last ? last : ctx.entities_anchor} : Place{record, last};
      if (!read_entity(ctx, record, entities, filtered ? &place : nullptr)) return false;
    }
    if (in_entities && !entities.empty()) ctx.entities_anchor = entities.back();
    auto* end = BmDbBlockEnd::cast(ctx.make());
    if (!end) return false;
    Access::end(*record) = end;
    own_by_record(ctx, *end, *record, new_record);
    for (BmDbEntity* e : entities) {
      Access::owner(*e) = record->handle().value();
      Access::entities(*record).push_back(e);
      if (in_entities) store.filling().entities.push_back(e);
    }
    store.filling().blocks.push_back(record);
  }
}

bool load_entities(LoadContext& ctx) {
  SpanCursor& cursor = ctx.cursor;
  // Entities name a few owners, one after another: the answer for the last one is kept.
  std::uint64_t last_owner = 0;
  bool last_stays = true;
  auto stays = [&](const BmDbEntity& e) {
    if (Access::owner(e) != last_owner || last_owner == 0) {
      last_owner = Access::owner(e);
      last_stays = stays_in_entities_section(ctx.store, e);
    }
    return last_stays;
  };
  for (;;) {
    if (!cursor.advance()) return false;
    std::string_view type = cursor.current().type;
    if (type == "ENDSEC") return true;
    if (is_structural(type)) return fail_structure(ctx, "unexpected " + std::string(type) + " in the ENTITIES section");
    std::size_t before = ctx.loose.size();
    Place place{nullptr, ctx.entities_anchor, true};
    if (!read_entity(ctx, nullptr, ctx.loose, ctx.store.contents().unloaded ? &place : nullptr)) return false;
    if (ctx.loose.size() > before && stays(*ctx.loose.back())) ctx.entities_anchor = ctx.loose.back();
  }
}

bool load_objects(LoadContext& ctx) {
  SpanCursor& cursor = ctx.cursor;
  db::Store& store = ctx.store;
  for (;;) {
    if (!cursor.advance()) return false;
    std::string_view type = cursor.current().type;
    if (type == "ENDSEC") return true;
    // A record stands in its table: as an object, the blocks read before it could not name it.
    if (is_structural(type) || table_type(type))
      return fail_structure(ctx, "unexpected " + std::string(type) + " in the OBJECTS section");
    BmDbObject* object = ctx.make();
    if (!object) return false;
    if (store.contents().objects.empty()) store.filling().root = BmDbDictionary::cast(object);
    store.filling().objects.push_back(object);
  }
}

bool skip_section(LoadContext& ctx) {
  while (ctx.cursor.advance())
    if (ctx.cursor.current().type == "ENDSEC") return true;
  return false;
}

}  // namespace brimlo::dxf
