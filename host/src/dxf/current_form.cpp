// current_form.cpp - converting and repairing objects after reading, so that
// the drawing saves as a file that strict readers of the current format accept.
#include "dxf/current_form.h"

#include <algorithm>

#include "db/access.h"
#include "db/store.h"
#include "dxf/legacy_subclasses.h"
#include "dxf/mtext_columns.h"
#include "dxf/names.h"
#include "dxf/object_fields.h"
#include "dxf/point_order.h"
#include "dxf/tag_edit.h"
#include "dxf/tokenizer.h"
#include "support/text.h"

namespace brimlo::dxf::current {

using db::Access;

namespace {

/// The drawing's counterparts of types that the current format no longer knows.
struct Renamed {
  std::string_view old_type, type;
};
constexpr Renamed kRenamedTypes[] = {{"3DLINE", "LINE"}};

void replace_text(db::Store& store, BmDbObject& o, const TagEdit& edit) {
  Access::set_span(o, store.keep(edit.text(store.contents().style)));
}

void note(Notes& notes, std::size_t n, const std::string& line) {
  if (n > 0) notes.push_back(line);
}

/// Sets code 2 (and 3) of a BLOCK, or of a block record, to `name`; false when it lacks the subclass.
bool set_block_name(TagEdit& edit, std::string_view subclass, const std::string& name, bool both) {
  auto [b, e] = edit.range(edit.has_subclasses() ? subclass : std::string_view());
  if (b == TagEdit::npos) return false;
  auto& tags = edit.tags();
  auto first = std::find_if(tags.begin() + static_cast<long>(b), tags.begin() + static_cast<long>(e),
                            [](const OutTag& t) { return t.code == 2; });
  // The name leads the subclass.
  if (first == tags.begin() + static_cast<long>(e))
    tags.insert(tags.begin() + static_cast<long>(b), OutTag{2, edit.own(name)});
  else
    first->value = edit.own(name);
  if (both) edit.set(subclass, 3, name, {30, 20, 10, 70, 2});
  return true;
}

BmDbBlockTableRecord* model_layout_block(const db::Store& store) {
  for (BmDbObject* o : store.contents().objects) {
    auto* layout = BmDbLayout::cast(o);
    if (!layout || o->isErased() || !text::equal_ignoring_case(layout->getLayoutName(), names::kModelLayout)) continue;
    if (auto* block = BmDbBlockTableRecord::cast(store.find(Access::layout_block(*layout)))) return block;
    for (BmDbSymbolTableRecord* r : Access::records(*store.contents().block_table))
      if (Access::layout(*static_cast<BmDbBlockTableRecord*>(r)) == layout->handle().value())
        return static_cast<BmDbBlockTableRecord*>(r);
  }
  return nullptr;
}

/// The block record whose extended data gives model space as its true name.
BmDbBlockTableRecord* model_by_true_name(const db::Store& store) {
  for (BmDbSymbolTableRecord* r : Access::records(*store.contents().block_table)) {
    TagEdit edit(Access::span(*r));
    const auto& tags = edit.tags();
    for (std::size_t i = edit.xdata_start(); i < tags.size(); ++i)
      if (tags[i].code == 1000 && text::equal_ignoring_case(text::widen(tags[i].value), names::kModelSpaceW))
        return static_cast<BmDbBlockTableRecord*>(r);
  }
  return nullptr;
}

/// Gives a BLOCK that lacks its name the name of its record.
bool name_block_begin(db::Store& store, BmDbBlockTableRecord& block) {
  BmDbBlockBegin* begin = Access::begin(block);
  if (!begin || block.name().empty()) return false;
  TagEdit edit(Access::span(*begin));
  auto [b, e] = edit.range(edit.has_subclasses() ? names::kSubclassBlockBegin : std::string_view());
  if (b == TagEdit::npos) return false;
  const auto& tags = edit.tags();
  if (std::any_of(tags.begin() + static_cast<long>(b), tags.begin() + static_cast<long>(e),
                  [](const OutTag& t) { return t.code == 2; }))
    return false;
  bool has_3 = std::any_of(tags.begin() + static_cast<long>(b), tags.begin() + static_cast<long>(e),
                           [](const OutTag& t) { return t.code == 3; });
  set_block_name(edit, names::kSubclassBlockBegin, text::narrow(block.name()), !has_3);
  replace_text(store, *begin, edit);
  return true;
}

/// A block record's layout handle, read when it stands in the record's own
/// subclass: once a missing marker is added, it counts if it names a layout
/// and is dropped otherwise, as it never was part of the drawing.
void relink_layout(const db::Store& store, BmDbBlockTableRecord& block, TagEdit& edit) {
  auto [b, e] = edit.range(names::kSubclassBlockRecord);
  if (b == TagEdit::npos) return;
  // The first that names a layout is the link; the others never linked anything.
  auto& tags = edit.tags();
  bool linked = false;
  for (std::size_t i = b; i < e;) {
    std::uint64_t h = 0;
    if (tags[i].code != 340) {
      ++i;
    } else if (!linked && parse_handle(tags[i].value, h) && BmDbLayout::cast(store.find(h))) {
      Access::layout(block) = h;
      linked = true;
      ++i;
    } else {
      tags.erase(tags.begin() + static_cast<long>(i));
      --e;
    }
  }
}

/// Adds the record's own subclass marker after "AcDbSymbolTableRecord" when it lacks it.
bool add_record_marker(db::Store& store, BmDbObject& record) {
  std::string_view marker = legacy::record_marker(Access::type(record));
  std::string_view span = Access::span(record);
  // Cheap looks first: most records are fine.
  if (marker.empty() || span.find(names::kSubclassRecord) == std::string_view::npos ||
      span.find(marker) != std::string_view::npos)
    return false;
  TagEdit edit(span);
  auto& tags = edit.tags();
  std::size_t end = edit.xdata_start();
  for (std::size_t i = 1; i < end; ++i) {
    if (tags[i].code == 100 && tags[i].value == marker) return false;
    if (tags[i].code != 100 || tags[i].value != names::kSubclassRecord) continue;
    tags.insert(tags.begin() + static_cast<long>(i) + 1, OutTag{100, marker});
    if (auto* block = BmDbBlockTableRecord::cast(&record)) relink_layout(store, *block, edit);
    replace_text(store, record, edit);
    return true;
  }
  return false;
}

struct Counts {
  std::size_t converted = 0, gathered = 0;
  std::vector<OutTag> tags;  ///< reused for every object: most need no change
};

/// The type conversion of a pre-R13 entity and the gathering of the points of
/// an entity or record: one new text for both.
void convert_object(db::Store& store, BmDbObject& o, Counts& counts) {
  const Renamed* renamed = nullptr;
  for (const Renamed& r : kRenamedTypes)
    if (Access::type(o) == r.old_type) renamed = &r;
  bool may_gather = BmDbEntity::cast(&o) || BmDbSymbolTableRecord::cast(&o);
  if (!renamed && !may_gather) return;
  auto& tags = counts.tags;
  tags.clear();
  Tokenizer tok(Access::span(o));
  RawTag t;
  std::size_t xdata = 0;
  while (!tok.at_end() && tok.next(t) == Brim::eOk) {
    if (t.code == 1001 && xdata == 0) xdata = tags.size();
    tags.push_back({t.code, t.value});
  }
  if (tags.empty()) return;
  bool gathered = may_gather && gather_points(tags, xdata == 0 ? tags.size() : xdata);
  if (!renamed && !gathered) return;
  if (renamed) {
    tags.front().value = renamed->type;
    Access::type(o) = renamed->type;
    ++counts.converted;
  }
  if (gathered) ++counts.gathered;
  Access::set_span(o, store.keep(text_of(tags, store.contents().style)));
}

}  // namespace

std::string count_of(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

void name_model_space(db::Store& store, Notes& notes) {
  if (!store.contents().block_table || store.lookup(store.contents().block_table, names::kModelSpaceW)) return;
  BmDbBlockTableRecord* model = model_layout_block(store);
  if (!model) model = model_by_true_name(store);
  // Only a special name is taken over: inserts name ordinary blocks, and paper space keeps its own.
  if (!model || !model->name().starts_with(L'*') ||
      text::equal_ignoring_case(model->name().substr(0, names::kPaperSpaceW.size()), names::kPaperSpaceW))
    return;
  std::wstring old = model->name();
  // Entities a partial open left out ahead of the block's first are written with the block only.
  if (store.contents().unloaded && store.contents().unloaded->leading(model)) {
    notes.push_back("kept the name of the model space block record " + text::narrow(old) +
                    ": some of its entities are not loaded");
    return;
  }
  std::string name(names::kModelSpace);
  TagEdit record(Access::span(*model));
  if (!set_block_name(record, names::kSubclassBlockRecord, name, false)) return;
  replace_text(store, *model, record);
  store.rename_record(store.contents().block_table, model, std::wstring(names::kModelSpaceW));
  if (BmDbBlockBegin* begin = Access::begin(*model)) {
    TagEdit edit(Access::span(*begin));
    if (set_block_name(edit, names::kSubclassBlockBegin, name, true)) replace_text(store, *begin, edit);
  }
  // Model space is written in ENTITIES, ahead of the paper space entities there.
  std::vector<BmDbEntity*> entities = Access::entities(*model);
  for (BmDbEntity* e : store.contents().entities)
    if (Access::owner(*e) != model->handle().value()) entities.push_back(e);
  store.filling().entities = std::move(entities);
  notes.push_back("renamed the model space block record " + text::narrow(old) + " to " + name);
}

void bring_to_current(db::Store& store, Source source, Notes& notes) {
  std::size_t named = 0, marked = 0;
  for (BmDbBlockTableRecord* block : store.contents().blocks) named += name_block_begin(store, *block) ? 1 : 0;
  for (BmDbSymbolTable* table : store.contents().tables)
    for (BmDbSymbolTableRecord* r : Access::records(*table)) marked += add_record_marker(store, *r) ? 1 : 0;
  Counts counts;
  // Objects one by one only for files upgraded object by object anyway: the
  // writers of later releases keep the points together, and looking at every
  // entity again would cost as much as reading it.
  if (source.before_r2000)
    store.for_each_object([&](BmDbObject& o) {
      if (!o.isErased() && !store.implied(&o)) convert_object(store, o, counts);
    });
  note(notes, named,
       "named " + count_of(named, "BLOCK entity", "BLOCK entities") + " that had none after " +
           (named == 1 ? "its block record" : "their block records"));
  note(notes, marked, "added the subclass marker that " + count_of(marked, "table record", "table records") + " lacked");
  note(notes, counts.converted, "converted " + count_of(counts.converted, "3DLINE entity", "3DLINE entities") + " to LINE");
  note(notes, counts.gathered,
       "put the point coordinates of " + count_of(counts.gathered, "object", "objects") + " in x, y, z order");
  if (source.before_r2018) merge_mtext_columns(store, notes);
}

}  // namespace brimlo::dxf::current
