// repair_passes.cpp - repairs of what a file lacks or names wrongly: the
// layer, linetype and block tables with their standard records, model and
// paper space, the blocks of block records without one, and the links
// between layouts and their blocks.
#include <algorithm>

#include "db/access.h"
#include "db/store.h"
#include "dxf/load_context.h"
#include "dxf/load_passes.h"
#include "dxf/names.h"
#include "dxf/object_text.h"
#include "dxf/object_types.h"
#include "support/text.h"

namespace brimlo::dxf {

using db::Access;

namespace {

// Fills gaps in a store that already holds a file's objects, in four passes that share the
// LoadContext and return true in every case. Of these, add_missing_tables comes first, since the
// others use the block table without testing for it; it also has to precede resolve_names, which
// empties the pending layer names it reads. add_missing_spaces lists what it adds in spaces_added,
// which add_missing_blocks consults while giving records their BLOCK and ENDBLK.
// repair_layout_links needs the spaces in place, because it falls back on them for layouts whose
// block is gone.
BmDbSymbolTable* add_table(db::Store& store, std::string_view name) {
  // The name must be one that table_type knows, as the result is used untested; the callers pass
  // LTYPE, LAYER and BLOCK_RECORD.
  const TableType* kind = table_type(name);
  BmDbSymbolTable* table = kind->make_table(store);
  std::uint64_t handle = store.new_handle();
  store.adopt(table, handle);
  Access::type(*table) = "TABLE";
  Access::set_span(*table, store.keep(text_of(store, {{0, "TABLE"},
                                                      {2, std::string(name)},
                                                      {5, format_handle(handle)},
                                                      {330, "0"},
                                                      {100, std::string(names::kSubclassSymbolTable)},
                                                      {70, "0"}})));
  // The text just kept gives a count of 0, while callers go on to add records, so the count is
  // flagged as changed.
  Access::changed(*table) |= db::kChangedTableCount;
  // Finds the first table of a higher rank, so the list stays in rank order: with ranks 1 and 3
  // present, a table of rank 2 goes between them. When none ranks higher, the new table goes last.
  auto at = std::find_if(store.contents().tables.begin(), store.contents().tables.end(),
                         [&](const BmDbSymbolTable* t) { return table_rank(table_name(*t)) > table_rank(name); });
  store.filling().tables.insert(at, table);
  kind->attach(store, table);
  return table;
}

// Adds nothing when the table already has the name. add_missing_tables relies on this, since it
// passes a name for each pending entity: of a hundred entities on one layer, the first makes the
// record and the others find it.
template <class Record>
void add_record(db::Store& store, BmDbSymbolTable* table, std::wstring_view name) {
  if (store.lookup(table, name)) return;
  auto* record = new Record;
  Access::name(*record) = std::wstring(name);
  store.add_new_record(table, record);
  // Of the records made here only layers refer to a linetype, and the reference is looked up at
  // once, so the linetype table has to exist before layers are added.
  if constexpr (std::is_same_v<Record, BmDbLayerTableRecord>)
    Access::linetype(*record) = store.linetype_named(names::kContinuous);
}

void add_space_record(LoadContext& ctx, std::wstring_view name) {
  db::Store& store = ctx.store;
  if (store.lookup(store.contents().block_table, name)) return;
  std::uint64_t table = store.contents().block_table->handle().value();
  BmDbObject* o = add_object(store,
                             {{0, "BLOCK_RECORD"},
                              {100, std::string(names::kSubclassRecord)},
                              {100, std::string(names::kSubclassBlockRecord)},
                              {2, text::narrow(name)},
                              {70, "0"},
                              {280, "1"},
                              {281, "0"}},
                             table);
  auto* record = BmDbBlockTableRecord::cast(o);
  if (!record) return;
  store.append_record(store.contents().block_table, record);
  // Remembered so that add_missing_blocks, which gives this record its block, does not note a
  // second repair for the same lack.
  ctx.spaces_added.insert(record);
  ctx.repairs.note(Repair::kMissingSpace, text::narrow(name));
}

}  // namespace

bool add_missing_tables(LoadContext& ctx) {
  db::Store& store = ctx.store;
  // What an older release lacks is added by its upgrade.
  if (ctx.generation == legacy::Generation::kR12) return true;
  // Standard linetypes are added only along with a new table; a table the file does have is left
  // as it is, even if it lacks one of them.
  if (!store.contents().linetype_table) {
    BmDbSymbolTable* table = add_table(store, "LTYPE");
    for (std::wstring_view name : {names::kByBlock, names::kByLayer, names::kContinuous})
      add_record<BmDbLinetypeTableRecord>(store, table, name);
    ctx.repairs.note(Repair::kMissingTable, "LTYPE");
  }
  // load_tables leaves these names pending when the file has no linetype table, so they can be
  // resolved only now, and before any new layer is made.
  for (auto& [layer, name] : ctx.pending.layer_linetypes) Access::linetype(*layer) = store.linetype_named(name);
  ctx.pending.layer_linetypes.clear();
  if (!store.contents().layer_table) {
    BmDbSymbolTable* table = add_table(store, "LAYER");
    // The layers the entities name are real records of the new table.
    add_record<BmDbLayerTableRecord>(store, table, L"0");
    for (const auto& [entity, name] : ctx.pending.layer_names) add_record<BmDbLayerTableRecord>(store, table, name);
    ctx.repairs.note(Repair::kMissingTable, "LAYER");
  }
  if (!store.contents().block_table) {
    add_table(store, "BLOCK_RECORD");
    ctx.repairs.note(Repair::kMissingTable, "BLOCK_RECORD");
  }
  return true;
}

bool add_missing_spaces(LoadContext& ctx) {
  // A Model layout linking a block under another name says model space is there (kept under that name).
  bool model_elsewhere = false;
  // The linked block must exist: a Model layout with a dangling link does not count, so model
  // space is added and repair_layout_links can attach the layout to it. A link to model space
  // under its usual name counts too, which does no harm, as there is then nothing to add.
  for (BmDbObject* o : ctx.store.contents().objects)
    if (auto* layout = BmDbLayout::cast(o))
      model_elsewhere = model_elsewhere || (text::equal_ignoring_case(layout->getLayoutName(), names::kModelLayout) &&
                                            BmDbBlockTableRecord::cast(ctx.store.find(Access::layout_block(*layout))));
  if (!model_elsewhere) add_space_record(ctx, names::kModelSpaceW);
  add_space_record(ctx, names::kPaperSpaceW);
  return true;
}

bool add_missing_blocks(LoadContext& ctx) {
  db::Store& store = ctx.store;
  for (BmDbSymbolTableRecord* r : Access::records(*store.contents().block_table)) {
    auto* record = static_cast<BmDbBlockTableRecord*>(r);
    // A record that has its BLOCK is complete for this pass, so only the others get a new pair,
    // owned by the record's handle.
    if (Access::begin(*record)) continue;
    std::string name = text::narrow(record->name());
    std::uint64_t owner = record->handle().value();
    bool paper = store.is_layout_block(record) && !text::equal_ignoring_case(record->name(), names::kModelSpaceW);
    Pairs begin = {{0, "BLOCK"}, {100, std::string(names::kSubclassEntity)},
                   {8, "0"},     {100, std::string(names::kSubclassBlockBegin)},
                   {2, name},    {70, "0"},
                   {10, "0.0"},  {20, "0.0"},
                   {30, "0.0"},  {3, name},
                   {1, ""}};
    Pairs end = {{0, "ENDBLK"},
                 {100, std::string(names::kSubclassEntity)},
                 {8, "0"},
                 {100, std::string(names::kSubclassBlockEnd)}};
    // Index 2 lies just behind the entity subclass marker and ahead of code 8 in both lists, so
    // the paper-space flag 67 lands among the common entity fields.
    if (paper) {
      begin.insert(begin.begin() + 2, {67, "1"});
      end.insert(end.begin() + 2, {67, "1"});
    }
    Access::begin(*record) = BmDbBlockBegin::cast(add_object(store, begin, owner));
    Access::end(*record) = BmDbBlockEnd::cast(add_object(store, end, owner));
    // Model space and paper space lead the BLOCKS section.
    std::size_t at = store.contents().blocks.size();
    // The min guards an empty list, where position 1 would lie past the end. If paper space comes
    // first there, it goes in at 0, and model space, also inserted at 0, then pushes it to 1.
    if (text::equal_ignoring_case(record->name(), names::kModelSpaceW))
      at = 0;
    else if (text::equal_ignoring_case(record->name(), names::kPaperSpaceW))
      at = std::min<std::size_t>(1, at);
    store.filling().blocks.insert(store.filling().blocks.begin() + static_cast<std::ptrdiff_t>(at), record);
    if (!ctx.spaces_added.count(record)) ctx.repairs.note(Repair::kRecordWithoutBlock, name);
  }
  return true;
}

bool repair_layout_links(LoadContext& ctx) {
  db::Store& store = ctx.store;
  // A block record naming a layout that does not exist takes the layout that
  // names it as its block, or names none.
  for (BmDbSymbolTableRecord* r : Access::records(*store.contents().block_table)) {
    auto* record = static_cast<BmDbBlockTableRecord*>(r);
    std::uint64_t layout = Access::layout(*record);
    // Zero means no link and is left alone; a handle that leads to an object other than a layout
    // counts as broken, just like one that leads nowhere.
    if (layout == 0 || BmDbLayout::cast(store.find(layout))) continue;
    ctx.repairs.note(Repair::kBrokenLayoutLink, text::narrow(record->name()));
    // Cleared before the search, so that the record ends up without a link when no layout claims
    // it. If several layouts name the record, the last in the list wins.
    Access::layout(*record) = 0;
    for (BmDbObject* o : store.contents().objects)
      if (auto* l = BmDbLayout::cast(o); l && Access::layout_block(*l) == record->handle().value())
        Access::layout(*record) = l->handle().value();
    // Every 340 of the record's data goes: none linked a layout.
    std::vector<std::string> link;
    // With no layout found the list stays empty, and the edit then removes the old 340 values
    // without writing a new one.
    if (Access::layout(*record) != 0) link.push_back(format_handle(Access::layout(*record)));
    edit_text(store, *record, [&](TagEdit& edit) { edit.replace_all(names::kSubclassBlockRecord, 340, link, {2}); });
  }
  // A layout naming a block that does not exist takes the block whose record
  // names it, else model space ("Model") or paper space when that names no
  // layout; one left without is dropped, with its dictionary entry.
  for (BmDbObject* o : store.contents().objects) {
    auto* layout = BmDbLayout::cast(o);
    if (!layout) continue;
    std::uint64_t block = Access::layout_block(*layout);
    if (block == 0 || BmDbBlockTableRecord::cast(store.find(block))) continue;
    ctx.repairs.note(Repair::kBrokenLayoutLink, text::narrow(layout->getLayoutName()));
    std::uint64_t handle = layout->handle().value();
    BmDbBlockTableRecord* claimed = nullptr;
    for (BmDbSymbolTableRecord* r : Access::records(*store.contents().block_table))
      if (Access::layout(*static_cast<BmDbBlockTableRecord*>(r)) == handle)
        claimed = static_cast<BmDbBlockTableRecord*>(r);
    if (!claimed) {
      bool model = text::equal_ignoring_case(layout->getLayoutName(), names::kModelLayout);
      auto* space = static_cast<BmDbBlockTableRecord*>(
          store.lookup(store.contents().block_table, model ? names::kModelSpaceW : names::kPaperSpaceW));
      // A space that already has a layout is not taken over. If two layouts not named Model have
      // lost their blocks and nothing claims them, the first takes a free paper space and the
      // second, finding it linked, is dropped.
      if (space && Access::layout(*space) == 0) {
        claimed = space;
        Access::layout(*space) = handle;
        std::string h = format_handle(handle);
        edit_text(store, *space, [&](TagEdit& edit) { edit.set(names::kSubclassBlockRecord, 340, h, {2}); });
      }
    }
    if (claimed) {
      Access::layout_block(*layout) = claimed->handle().value();
      std::string h = format_handle(claimed->handle().value());
      // The handle is written into the layout's text as well as its field, so that the two agree.
      edit_text(store, *layout, [&](TagEdit& edit) { edit.set(names::kSubclassLayout, 330, h, {}); });
      continue;
    }
    // The layout is flagged rather than taken out of the list, which the enclosing loop is still
    // walking.
    Access::set_erased(*layout, true);
    for (BmDbObject* d : store.contents().objects)
      if (auto* dict = BmDbDictionary::cast(d)) {
        auto& entries = Access::entries(*dict);
        // Every dictionary is searched, but only one that really lost an entry is flagged as
        // changed.
        if (std::erase_if(entries, [&](const auto& e) { return e.handle == handle; }) > 0)
          Access::changed(*dict) |= Access::kDictEntries;
      }
  }
  return true;
}

}  // namespace brimlo::dxf
