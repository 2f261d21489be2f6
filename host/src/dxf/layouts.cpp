// layouts.cpp - adding the layouts a drawing lacks.
#include "dxf/layouts.h"

#include <algorithm>

#include "db/access.h"
#include "db/store.h"
#include "dxf/default_drawing.h"
#include "dxf/load_context.h"
#include "dxf/load_passes.h"
#include "dxf/names.h"
#include "support/text.h"

namespace brimlo::dxf {

using db::Access;

namespace {

// Gives model space and paper space a layout object where no live one is linked to them.
// add_missing_layouts finds or creates the layout dictionary, notes which spaces its entries
// cover, and builds each lacking layout from the default drawing's text. The dictionary has to
// exist first, since its handle becomes the new layout's owner. A new layout is then tied in at
// three places: the dictionary's entries, the store's object list and the block record.
BmDbBlockTableRecord* space(const db::Store& store, std::wstring_view name) {
  return static_cast<BmDbBlockTableRecord*>(store.lookup(store.contents().block_table, name));
}

// Passing owner 0 makes a root dictionary. Each caller checks for null and then inserts the result
// into the object list at the place it needs.
BmDbDictionary* add_dictionary(db::Store& store, std::uint64_t owner) {
  return BmDbDictionary::cast(add_object(
      store, {{0, "DICTIONARY"}, {5, "0"}, {330, "0"}, {100, std::string(names::kSubclassDictionary)}, {281, "1"}},
      owner));
}

/// The entry of that name, with a handle that is an object of the store; null when none.
const Access::DictEntry* entry(const db::Store& store, BmDbDictionary& dict, std::wstring_view name) {
  // An entry whose handle finds no object is passed over, so its name counts as free. The pointer
  // returned goes into the entry list and may not survive a later add_entry on the same
  // dictionary.
  for (const auto& e : Access::entries(dict))
    if (text::equal_ignoring_case(e.name, name) && store.find(e.handle)) return &e;
  return nullptr;
}

void add_entry(BmDbDictionary& dict, std::wstring_view name, std::uint64_t handle) {
  // The entry list is edited directly, so the changed flag has to be raised along with it.
  Access::entries(dict).push_back({std::wstring(name), handle, 350});
  Access::changed(dict) |= Access::kDictEntries;
}

/// The layout dictionary, added (with the root dictionary) when the drawing has none.
BmDbDictionary* layout_dictionary(db::Store& store) {
  if (!store.contents().root) {
    store.filling().root = add_dictionary(store, 0);
    if (!store.contents().root) return nullptr;
    store.filling().objects.insert(store.filling().objects.begin(), store.filling().root);
  }
  // An entry that leads to something other than a dictionary gives null here, and
  // add_missing_layouts then adds nothing.
  if (const Access::DictEntry* e = entry(store, *store.contents().root, names::kLayoutDictionary))
    return BmDbDictionary::cast(store.find(e->handle));
  BmDbDictionary* layouts = add_dictionary(store, store.contents().root->handle().value());
  if (!layouts) return nullptr;
  add_entry(*store.contents().root, names::kLayoutDictionary, layouts->handle().value());
  // Puts the dictionary right behind a root that stands first. The position needs a list that is
  // not empty.
  store.filling().objects.insert(store.filling().objects.begin() + 1, layouts);
  return layouts;
}

/// A name the dictionary does not hold yet: `base`, else base2, base3 ...
std::wstring free_name(const db::Store& store, BmDbDictionary& dict, std::wstring_view base) {
  std::wstring name(base);
  // The number is appended to the whole base: with "Layout1" and "Layout12" taken, "Layout1"
  // becomes "Layout13".
  for (int n = 2; entry(store, dict, name); ++n) name = std::wstring(base) + std::to_wstring(n);
  return name;
}

}  // namespace

Pairs default_layout_pairs(std::wstring_view kind, std::wstring_view name, std::uint64_t block) {
  // The tags are views into this string, so it must outlive them; the pairs returned hold copies.
  std::string drawing = default_drawing_text();
  std::vector<RawTag> tags;
  Tokenizer tok(drawing);
  RawTag t;
  while (!tok.at_end() && tok.next(t) == Brim::eOk) tags.push_back(t);
  std::string wanted = text::narrow(kind);
  for (std::size_t b = 0; b < tags.size(); ++b) {
    if (!(tags[b].code == 0 && tags[b].value == "LAYOUT")) continue;
    Pairs pairs;
    bool in_layout = false, found = false;
    for (std::size_t i = b; i < tags.size() && (i == b || tags[i].code != 0); ++i) {
      std::string value(tags[i].value);
      // Groups 1 and 330 are replaced only after the layout marker. Before it, 330 is the object's
      // owner, which has to stay.
      if (tags[i].code == 100) in_layout = tags[i].value == names::kSubclassLayout;
      if (in_layout && tags[i].code == 1) {
        found = tags[i].value == wanted;
        value = text::narrow(name);
      } else if (in_layout && tags[i].code == 330) {
        value = format_handle(block);
      }
      pairs.emplace_back(tags[i].code, std::move(value));
    }
    if (found) return pairs;
  }
  return {};
}

bool add_missing_layouts(LoadContext& ctx) {
  db::Store& store = ctx.store;
  BmDbBlockTableRecord* model = space(store, names::kModelSpaceW);
  if (!model) return true;
  BmDbDictionary* dict = layout_dictionary(store);
  if (!dict) return true;
  bool has_model = false, has_paper = false;
  for (const auto& e : Access::entries(*dict)) {
    auto* layout = BmDbLayout::cast(store.find(e.handle));
    // An erased layout does not count, so its space gets a new one.
    if (!layout || layout->isErased()) continue;
    auto* block = BmDbBlockTableRecord::cast(store.find(Access::layout_block(*layout)));
    if (block == model)
      has_model = true;
    else if (block && store.is_layout_block(block))
      has_paper = true;
  }
  BmDbBlockTableRecord* paper = has_paper ? nullptr : space(store, names::kPaperSpaceW);
  for (auto [block, kind] :
       {std::pair{has_model ? nullptr : model, names::kModelLayout}, std::pair{paper, names::kFirstPaperLayout}}) {
    // Null means that the space already has a layout or, for paper space, that the drawing has no
    // such block.
    if (!block) continue;
    std::wstring name = free_name(store, *dict, kind);
    auto* layout = BmDbLayout::cast(
        add_object(store, default_layout_pairs(kind, name, block->handle().value()), dict->handle().value()));
    if (!layout) continue;
    add_entry(*dict, name, layout->handle().value());
    // Each layout goes directly behind the dictionary, so when both are added the paper layout
    // ends up ahead of the model one. If the dictionary is not in the list, the layout goes to the
    // end.
    auto at = std::find(store.contents().objects.begin(), store.contents().objects.end(), dict);
    store.filling().objects.insert(at == store.filling().objects.end() ? at : at + 1, layout);
    Access::layout(*block) = layout->handle().value();
    std::string h = format_handle(layout->handle().value());
    // The block's link lives both in its field and in its text as group 340; the two must name the
    // same handle.
    edit_text(store, *block, [&](TagEdit& edit) { edit.set(names::kSubclassBlockRecord, 340, h, {2}); });
    ctx.repairs.note(Repair::kMissingLayouts, text::narrow(name));
  }
  return true;
}

}  // namespace brimlo::dxf
