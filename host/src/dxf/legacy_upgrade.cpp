// legacy_upgrade.cpp - upgrading drawings of releases before R2000 in memory,
// so that they are saved as AC1032 files.
#include "dxf/legacy_upgrade.h"

#include <algorithm>
#include <unordered_map>

#include "db/access.h"
#include "db/store.h"
#include "dxf/layouts.h"
#include "dxf/legacy_subclasses.h"
#include "dxf/names.h"
#include "dxf/object_fields.h"
#include "dxf/object_text.h"
#include "dxf/object_types.h"
#include "dxf/tag_edit.h"
#include "dxf/tag_writer.h"
#include "dxf/tokenizer.h"
#include "support/text.h"

namespace brimlo::dxf::legacy {

using db::Access;

namespace {

/// The tags of an object's text, its "0" pair first.
std::vector<RawTag> tags_of(std::string_view text) {
  // A pair that fails to tokenize ends the list quietly: the tags before it are returned and the
  // rest of the text is left out.
  std::vector<RawTag> tags;
  Tokenizer tok(text);
  RawTag t;
  while (!tok.at_end() && tok.next(t) == Brim::eOk) tags.push_back(t);
  return tags;
}

// Compares names exactly and gives null when the drawing has no such table; add_record and ensure
// accept that null.
BmDbSymbolTable* find_table(const db::Store& store, std::string_view name) {
  for (BmDbSymbolTable* t : store.contents().tables)
    if (table_name(*t) == name) return t;
  return nullptr;
}

// Makes the record through `make`, puts it at position `at` and indexes it, so that a later lookup
// by name finds it. `at` is clamped to the record count: 2 in a table of one record inserts at 1,
// and the default of -1 becomes the largest size_t and so appends. Null when the table is missing
// or the text gives no symbol table record.
BmDbSymbolTableRecord* add_record(db::Store& store, BmDbSymbolTable* table, const Pairs& pairs,
                                  const MakeObject& make, std::size_t at = static_cast<std::size_t>(-1)) {
  if (!table) return nullptr;
  auto* record = BmDbSymbolTableRecord::cast(make(text_of(store, pairs)));
  if (!record) return nullptr;
  auto& records = Access::records(*table);
  records.insert(records.begin() + static_cast<long>(std::min(at, records.size())), record);
  store.index_record(table, record);
  return record;
}

Pairs layer_pairs(std::wstring_view name) {
  return {{0, "LAYER"}, {2, text::narrow(name)}, {70, "0"}, {62, "7"}, {6, text::narrow(names::kContinuous)}};
}

// Zero dashes (73) and a pattern length of 0.0 (40) describe an unbroken line, which suits
// ByBlock, ByLayer and Continuous alike.
Pairs linetype_pairs(std::wstring_view name, std::string_view description) {
  return {{0, "LTYPE"}, {2, text::narrow(name)}, {70, "0"}, {3, std::string(description)},
          {72, "65"},   {73, "0"},                {40, "0.0"}};
}

// Completes a layout block in whichever state it is found: one that has its BLOCK is left alone, a
// record without one gets BLOCK and ENDBLK, and a missing record is made first. `at` is the place
// in the drawing's list of blocks, clamped to its size.
void add_layout_block(db::Store& store, std::wstring_view name, bool paper, const MakeObject& make,
                      std::size_t at) {
  if (!store.contents().block_table) return;
  auto* record = static_cast<BmDbBlockTableRecord*>(store.lookup(store.contents().block_table, name));
  if (record && Access::begin(*record)) return;
  if (!record) record = add_block_record(store, name, make);
  if (!record) return;
  std::string n = text::narrow(name);
  Pairs begin = {{0, "BLOCK"}, {8, "0"}, {2, n}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, n}, {1, ""}};
  Pairs end = {{0, "ENDBLK"}, {8, "0"}};
  if (paper) {
    // Inserted at index 1 because the 0 pair has to stay first: it starts the object and names its
    // type.
    begin.insert(begin.begin() + 1, {67, "1"});
    end.insert(end.begin() + 1, {67, "1"});
  }
  Access::begin(*record) = static_cast<BmDbBlockBegin*>(make(text_of(store, begin)));
  Access::end(*record) = static_cast<BmDbBlockEnd*>(make(text_of(store, end)));
  store.filling().blocks.insert(store.filling().blocks.begin() + static_cast<long>(std::min(at, store.filling().blocks.size())), record);
}

/// The view of an R12 viewport, kept as extended data of the host application.
struct ViewData {
  // A half-open range: `begin` is the index of the application's 1001 tag, `end` that of the next
  // 1001 or the tag count. Rewriter::object leaves out exactly these tags when it copies the
  // extended data.
  std::size_t begin = 0, end = 0;       ///< the application's items among the tags
  std::vector<std::string_view> values;  ///< in the order R12 writes them
  std::vector<std::string_view> frozen;  ///< layer names
};

// Finds the application's group in the extended data from index `xdata` on and sorts its items
// into values and frozen layer names. When it returns false the view may be partly filled and must
// not be used.
bool read_view(const std::vector<RawTag>& tags, std::size_t xdata, ViewData& view) {
  std::size_t b = xdata;
  while (b < tags.size() && !(tags[b].code == 1001 && tags[b].value == names::kHostAppUtf8)) ++b;
  // The size test covers two cases at once: the application was not found (b is the tag count) and
  // its 1001 tag is the last one.
  if (b + 1 >= tags.size() || tags[b + 1].code != 1000 || tags[b + 1].value != names::kViewportXdata) return false;
  std::size_t e = b + 1;
  while (e < tags.size() && tags[e].code != 1001) ++e;
  view.begin = b;
  view.end = e;
  for (std::size_t i = b + 2; i < e; ++i) {
    // 1002 holds the braces of nested lists. They carry no value, and counting them would shift
    // the indexes write_view relies on.
    if (tags[i].code == 1002) continue;
    if (tags[i].code == 1003) view.frozen.push_back(tags[i].value);
    else view.values.push_back(tags[i].value);
  }
  // Version, target, direction, 7 reals, 8 switches, 7 reals and the plot switch.
  return view.values.size() >= 30;
}

/// Rewrites R12 objects with subclass markers and owners into one text.
class Rewriter {
 public:
  // `out_` is built on `sink_`, so `sink_` has to stay declared before it.
  explicit Rewriter(db::Store& store) : store_(store), out_(sink_, store.contents().style) {}
  void object(BmDbObject& o, std::uint64_t owner, VertexOwner vertex_owner);
  /// Gives every rewritten object its new text.
  void done();

 private:
  void table(BmDbSymbolTable& table, const std::vector<RawTag>& tags, std::size_t xdata);
  void write_view(BmDbViewport& viewport, const ViewData& view);
  void hex(int code, std::uint64_t handle) { out_.tag(code, format_handle(handle)); }

  // Where an object's new text lies in the sink. Offsets are kept instead of views because the
  // sink's string may move in memory while it grows.
  struct Placed {
    BmDbObject* object;
    std::size_t at, size;
  };
  db::Store& store_;
  StringSink sink_;
  TagWriter out_;
  std::vector<Placed> placed_;
};

// Writes a table's head: its name, handle, owner 0, the marker and a fresh record count, then the
// remaining tags. The records are not part of it, since walk visits each of them as an object of
// its own.
void Rewriter::table(BmDbSymbolTable& table, const std::vector<RawTag>& tags, std::size_t xdata) {
  std::string_view name;
  for (std::size_t i = 0; i < xdata; ++i)
    if (tags[i].code == 2) { name = tags[i].value; break; }
  // Counted from the records in memory, because add_record may have added some since the 70 of the
  // file was read; erased ones do not count.
  long count = 0;
  for (BmDbSymbolTableRecord* r : Access::records(table)) count += r->isErased() ? 0 : 1;
  out_.tag(0, "TABLE");
  out_.tag(2, name);
  hex(5, table.handle().value());
  hex(330, 0);
  out_.tag(100, names::kSubclassSymbolTable);
  out_.tag(70, std::to_string(count));
  // Codes 2, 5, 70 and 330 were written above with current values, so copying them too would give
  // the table each of them twice.
  for (std::size_t i = 0; i < xdata; ++i)
    if (tags[i].code != 2 && tags[i].code != 5 && tags[i].code != 70 && tags[i].code != 330)
      out_.tag(tags[i].code, tags[i].value);
  if (name == "DIMSTYLE") out_.tag(100, names::kSubclassDimStyleTable);
  for (std::size_t i = xdata; i < tags.size(); ++i) out_.tag(tags[i].code, tags[i].value);
}

// Turns the positional values of the extended data into the coded tags of a viewport. The indexes
// reach up to 29, so read_view must have returned true.
void Rewriter::write_view(BmDbViewport& viewport, const ViewData& view) {
  const auto& v = view.values;
  // Pairs of group code and index into the values. Index 0 is the version, 1 to 3 the target and 4
  // to 6 the direction, so {17, 1} writes the target's x and {16, 4} the direction's x.
  const std::pair<int, std::size_t> placed[] = {
      {12, 9},  {22, 10}, {13, 23}, {23, 24}, {14, 25}, {24, 26}, {15, 27}, {25, 28}, {16, 4}, {26, 5},
      {36, 6},  {17, 1},  {27, 2},  {37, 3},  {42, 11}, {43, 12}, {44, 13}, {45, 8},  {50, 22}, {51, 7},
      {72, 15}};
  for (auto [code, index] : placed) out_.tag(code, v[index]);
  // The viewport's own list is rebuilt along with the 331 tags so that memory and text agree. R12
  // names the frozen layers while the new text needs handles; a name the layer table lacks is
  // dropped.
  auto& frozen = Access::frozen(viewport);
  frozen.clear();
  for (std::string_view name : view.frozen)
    if (BmDbSymbolTableRecord* layer = store_.contents().layer_table ? store_.lookup(store_.contents().layer_table, text::widen(name)) : nullptr) {
      frozen.push_back(layer->handle().value());
      hex(331, layer->handle().value());
    }
  // The R12 switches become the viewport's status flags.
  int flags = static_cast<int>(int_or(v[14], 0)) & 31;
  // Each switch sets a bit of its own above the five kept from the view mode. With a view mode of
  // 1, an icon value of 3 and v[18] on, the flags are 1 + 32 + 64 + 256 = 353. An isopair of 0
  // sets neither of its bits.
  int ucs_icon = static_cast<int>(int_or(v[17], 0)), isopair = static_cast<int>(int_or(v[21], 0));
  if (ucs_icon & 1) flags |= 32;
  if (ucs_icon & 2) flags |= 64;
  if (int_or(v[16], 0)) flags |= 128;
  if (int_or(v[18], 0)) flags |= 256;
  if (int_or(v[19], 0)) flags |= 512;
  if (int_or(v[20], 0)) flags |= 1024;
  if (int_or(v[29], 0)) flags |= 2048;
  if (isopair == 1) flags |= 4096;
  if (isopair == 2) flags |= 8192;
  out_.tag(90, std::to_string(flags));
}

// Sorts the object's tags into the subclasses they belong to and appends the result to the sink.
// The object keeps its old text until done() runs. The owner is set first, so it also reaches
// objects that return early.
void Rewriter::object(BmDbObject& o, std::uint64_t owner, VertexOwner vertex_owner) {
  Access::owner(o) = owner;
  std::vector<RawTag> tags = tags_of(Access::span(o));
  if (tags.empty()) return;
  std::string_view type = tags.front().value;
  // With the 0 pair gone, the indexes below count only the object's own tags; the pair is written
  // anew from `type`.
  tags.erase(tags.begin());
  if (std::any_of(tags.begin(), tags.end(), [](const RawTag& t) { return t.code == 100; })) {
    // Already in subclasses (a file mixing releases): only handle and owner are due.
    Access::changed(o) |= Access::kChangedIdentity;
    // Nothing is placed for such an object, so done() neither replaces its text nor clears the
    // change flag just set.
    return;
  }
  // Index of the first extended data tag, or the tag count when there is none. Tags before it are
  // sorted by code, those from it on are copied in their order.
  std::size_t xdata = 0;
  while (xdata < tags.size() && tags[xdata].code != 1001) ++xdata;
  std::size_t at = sink_.text.size();
  if (auto* t = BmDbSymbolTable::cast(&o)) {
    table(*t, tags, xdata);
    placed_.push_back({&o, at, sink_.text.size() - at});
    return;
  }
  int handle_tag = handle_code(type);
  Subclasses subclasses = subclasses_of(type, tags, vertex_owner);
  // One list for each subclass and one more at the end, at index `count`, for tags outside the
  // listed subclasses. An entity writes that last list under its entity marker, after the common
  // tags.
  std::vector<std::vector<const RawTag*>> parts(subclasses.count + 1);
  std::vector<const RawTag*> common;
  bool handle_seen = false;
  for (std::size_t i = 0; i < xdata; ++i) {
    const RawTag& t = tags[i];
    // Only the first tag with the handle's code is dropped, as the handle is written anew; a later
    // one with the same code is data and stays. Each 330 before the extended data goes too,
    // because the owner is written from the argument.
    if (t.code == handle_tag && !handle_seen) handle_seen = true;
    else if (t.code == 330) continue;
    else if (subclasses.entity && is_common_entity_code(t.code)) common.push_back(&t);
    else parts[subclasses.place(t.code)].push_back(&t);
  }
  auto* viewport = BmDbViewport::cast(&o);
  ViewData view;
  // True only for a viewport whose view was read in full. The view is then written as tags and its
  // extended data left out; otherwise that data is copied unchanged and nothing is lost.
  bool view_moved = viewport && read_view(tags, xdata, view);
  auto* block_record = BmDbBlockTableRecord::cast(&o);
  auto* layer = BmDbLayerTableRecord::cast(&o);
  bool is_block = type == "BLOCK";

  out_.tag(0, type);
  hex(handle_tag, o.handle().value());
  hex(330, owner);
  // Copies a tag with two exceptions. The names in a BLOCK (2 and 3) pass through block_name, so
  // $MODEL_SPACE gets its current name, and a block record gets its layout's handle right after
  // its name. That handle is there only if add_objects ran before.
  auto write = [&](const RawTag* t) {
    if (is_block && (t->code == 2 || t->code == 3)) {
      std::wstring name = block_name(text::widen(t->value));
      out_.tag(t->code, text::narrow(name));
      return;
    }
    out_.tag(t->code, t->value);
    if (block_record && t->code == 2 && Access::layout(*block_record) != 0) hex(340, Access::layout(*block_record));
  };
  if (subclasses.entity) {
    out_.tag(100, names::kSubclassEntity);
    for (const RawTag* t : common) write(t);
    for (const RawTag* t : parts.back()) write(t);
  }
  for (std::size_t k = 0; k < subclasses.count; ++k) {
    const Subclass& s = subclasses.list[k];
    out_.tag(100, s.marker);
    for (const RawTag* t : parts[k]) write(t);
    // The subclass marked `rest` also takes what has no tag in the R12 text: the view of a
    // viewport and the plot style of a layer.
    if (!s.rest) continue;
    if (view_moved) write_view(*viewport, view);
    if (layer && Access::plot_style(*layer) != 0) hex(390, Access::plot_style(*layer));
  }
  for (std::size_t i = xdata; i < tags.size(); ++i)
    if (!view_moved || i < view.begin || i >= view.end) out_.tag(tags[i].code, tags[i].value);
  placed_.push_back({&o, at, sink_.text.size() - at});
}

// Runs once, after the last object(), because it moves the sink's text away. The text goes to the
// store since the spans have to outlive this Rewriter.
void Rewriter::done() {
  std::string_view text = store_.keep(std::move(sink_.text));
  for (const Placed& p : placed_) {
    Access::set_span(*p.object, text.substr(p.at, p.size));
    // The new text already holds the owner, layout and plot style set in memory, so no change is
    // left to be written.
    Access::changed(*p.object) = 0;
  }
}

/// Calls visit(object, owner, vertex owner) for the tables, records, blocks
/// and entities, each with the owner its place in the drawing gives it.
template <class Visit>
void walk(db::Store& store, Visit visit) {
  // A table's owner is 0 and a record's is its table, so the tables must have their handles before
  // the walk starts.
  for (BmDbSymbolTable* table : store.contents().tables) {
    visit(*table, 0, VertexOwner::kNone);
    for (BmDbSymbolTableRecord* r : Access::records(*table)) visit(*r, table->handle().value(), VertexOwner::kNone);
  }
  for (BmDbBlockTableRecord* block : store.contents().blocks) {
    // The block record owns its BLOCK, ENDBLK and entities. Attributes, vertices and the SEQEND
    // closing them belong to their insert or polyline instead.
    std::uint64_t h = block->handle().value();
    if (BmDbBlockBegin* begin = Access::begin(*block)) visit(*begin, h, VertexOwner::kNone);
    for (BmDbEntity* e : Access::entities(*block)) {
      visit(*e, h, VertexOwner::kNone);
      std::uint64_t parent = e->handle().value();
      if (auto* insert = BmDbBlockReference::cast(e)) {
        for (BmDbAttribute* a : Access::attributes(*insert)) visit(*a, parent, VertexOwner::kNone);
        if (BmDbSequenceEnd* end = Access::seqend(*insert)) visit(*end, parent, VertexOwner::kNone);
      } else if (auto* polyline = BmDbPolylineBase::cast(e)) {
        // Vertices do not tell what kind of polyline they are in, so the kind is taken from the
        // parent and passed along. What is neither a mesh nor a 3D polyline counts as 2D.
        VertexOwner kind = BmDbPolyFaceMesh::cast(e) ? VertexOwner::kPolyFaceMesh
                           : BmDbPolygonMesh::cast(e) ? VertexOwner::kPolygonMesh
                           : BmDb3dPolyline::cast(e)  ? VertexOwner::k3d
                                                      : VertexOwner::k2d;
        for (BmDbVertex* v : Access::vertices(*polyline)) visit(*v, parent, kind);
        if (BmDbSequenceEnd* end = Access::seqend(*polyline)) visit(*end, parent, VertexOwner::kNone);
      }
    }
    if (BmDbBlockEnd* end = Access::end(*block)) visit(*end, h, VertexOwner::kNone);
  }
}

// Tells whether the text names an owner before its first subclass marker or extended data. A 330
// between 102 tags belongs to an application's group: in "102 {X, 330 1F, 102 }, 330 2" only the
// last one is the owner.
bool has_owner(std::string_view span) {
  bool in_group = false;
  std::vector<RawTag> tags = tags_of(span);
  for (std::size_t i = 1; i < tags.size(); ++i) {
    const RawTag& t = tags[i];
    if (t.code == 100 || t.code == 1001) break;
    if (t.code == 102) in_group = opens_app_group(t.value);
    else if (t.code == 330 && !in_group) return true;
  }
  return false;
}

/// Adds an object made from its text after the drawing was read.
BmDbObject* add_object(db::Store& store, const Pairs& pairs, std::uint64_t handle) {
  // The store keeps the text, so it outlives this call. The result may be null; add_objects
  // removes such entries before they reach the drawing.
  Pending pending;
  return object_from_text(store.keep(text_of(store, pairs)), store, pending, handle);
}

/// The pairs of a layout of the default drawing, with handle, owner and block.
Pairs layout_pairs(std::wstring_view name, std::uint64_t handle, std::uint64_t owner, std::uint64_t block) {
  Pairs pairs = default_layout_pairs(name, name, block);
  // Only the first 330 is the owner. A layout names its block record under 330 as well, and that
  // later pair must keep its value.
  bool owner_done = false;
  for (auto& [code, value] : pairs) {
    if (code == 5) value = format_handle(handle);
    else if (code == 330 && !owner_done) value = format_handle(owner), owner_done = true;
  }
  return pairs;
}

Pairs dictionary_pairs(std::string_view type, std::uint64_t handle, std::uint64_t owner,
                       const std::vector<std::pair<std::wstring_view, std::uint64_t>>& entries) {
  Pairs pairs = {{0, std::string(type)},
                 {5, format_handle(handle)},
                 {330, format_handle(owner)},
                 {100, std::string(names::kSubclassDictionary)},
                 {281, "1"}};
  // Each entry takes two pairs, its name (3) followed by its handle (350), and a reader matches
  // them by that order.
  for (const auto& [name, h] : entries) {
    pairs.emplace_back(3, text::narrow(name));
    pairs.emplace_back(350, format_handle(h));
  }
  return pairs;
}

BmDbBlockTableRecord* space(const db::Store& store, std::wstring_view name) {
  return store.contents().block_table ? static_cast<BmDbBlockTableRecord*>(store.lookup(store.contents().block_table, name)) : nullptr;
}

// Needs a root dictionary. Names are compared without regard to case, and 0 means there is no such
// entry.
std::uint64_t root_entry(const db::Store& store, std::wstring_view name) {
  for (const auto& e : Access::entries(*store.contents().root))
    if (text::equal_ignoring_case(e.name, name)) return e.handle;
  return 0;
}

/// Adds what the root dictionary lacks of groups, layouts and plot styles;
/// the layouts refer to model and paper space and back. Creates the root
/// dictionary when the drawing has none.
void add_objects(db::Store& store) {
  BmDbBlockTableRecord* model = space(store, names::kModelSpaceW);
  BmDbBlockTableRecord* paper = space(store, names::kPaperSpaceW);
  std::vector<BmDbObject*> added;
  bool new_root = !store.contents().root;
  // Handles are drawn before the objects are made, because dictionaries, layouts and blocks refer
  // to each other and their texts need the handles of objects that do not exist yet.
  std::uint64_t root = new_root ? store.new_handle() : store.contents().root->handle().value();
  std::vector<std::pair<std::wstring_view, std::uint64_t>> root_entries;
  // Returns the handle for a dictionary still to be made, or 0 when the root already has one of
  // that name. Below, 0 therefore means that there is nothing to add.
  auto entry = [&](std::wstring_view name) {
    std::uint64_t h = new_root ? 0 : root_entry(store, name);
    if (h != 0) return std::uint64_t{0};
    h = store.new_handle();
    root_entries.emplace_back(name, h);
    return h;
  };
  std::uint64_t group = entry(names::kGroupDictionary);
  std::uint64_t layouts = entry(names::kLayoutDictionary);
  std::uint64_t styles = entry(names::kPlotStyleDictionary);
  // Made only after the three calls of entry(), since its text lists the entries they collected.
  // It goes in first, ahead of its children.
  if (new_root) added.push_back(add_object(store, dictionary_pairs("DICTIONARY", root, 0, root_entries), root));
  if (group) added.push_back(add_object(store, dictionary_pairs("DICTIONARY", group, root, {}), group));
  if (layouts) {
    std::uint64_t model_layout = model ? store.new_handle() : 0;
    std::uint64_t paper_layout = paper ? store.new_handle() : 0;
    std::vector<std::pair<std::wstring_view, std::uint64_t>> entries;
    if (paper) entries.emplace_back(names::kFirstPaperLayout, paper_layout);
    if (model) entries.emplace_back(names::kModelLayout, model_layout);
    added.push_back(add_object(store, dictionary_pairs("DICTIONARY", layouts, root, entries), layouts));
    for (auto [block, h, name] : {std::tuple{model, model_layout, names::kModelLayout},
                                  std::tuple{paper, paper_layout, names::kFirstPaperLayout}}) {
      if (!block) continue;
      added.push_back(add_object(store, layout_pairs(name, h, layouts, block->handle().value()), h));
      // Completes the link from the block's side in memory only. Rewriter::object or upgrade_r13
      // later writes it into the record's text as 340.
      Access::layout(*block) = h;
    }
  }
  if (styles) {
    std::uint64_t normal = store.new_handle();
    // The default style is named twice, as an entry (3 and 350) and as the dictionary's default
    // (340). Both hold the handle of the placeholder made just below.
    Pairs pairs = dictionary_pairs("ACDBDICTIONARYWDFLT", styles, root, {{names::kDefaultPlotStyle, normal}});
    pairs.emplace_back(100, names::kSubclassDictionaryWithDefault);
    pairs.emplace_back(340, format_handle(normal));
    added.push_back(add_object(store, pairs, styles));
    added.push_back(add_object(store, {{0, "ACDBPLACEHOLDER"}, {5, format_handle(normal)}, {330, format_handle(styles)}},
                               normal));
  }
  added.erase(std::remove(added.begin(), added.end(), nullptr), added.end());
  if (new_root) {
    store.filling().root = BmDbDictionary::cast(added.empty() ? nullptr : added.front());
  } else if (!root_entries.empty()) {
    // An existing root keeps its text. The new entries are added in memory, with the 350 that
    // dictionary_pairs uses as well, and the flag tells that they are still to be written.
    for (const auto& [name, h] : root_entries) Access::entries(*store.contents().root).push_back({std::wstring(name), h, 350});
    Access::changed(*store.contents().root) |= Access::kDictEntries;
  }
  // The root dictionary leads the OBJECTS section; what is new follows it.
  auto at = new_root ? store.contents().objects.begin() : store.contents().objects.begin() + 1;
  store.filling().objects.insert(at, added.begin(), added.end());
}

/// Layers without a plot style get the default one.
void give_plot_styles(db::Store& store, bool mark) {
  // Depends on add_objects having run, which adds the plot style dictionary where it is missing.
  // With no default style in the drawing (0) the layers stay as they are.
  std::uint64_t normal = store.plot_style_handle(names::kDefaultPlotStyle, false);
  if (normal == 0 || !store.contents().layer_table) return;
  for (BmDbSymbolTableRecord* r : Access::records(*store.contents().layer_table)) {
    auto& layer = static_cast<BmDbLayerTableRecord&>(*r);
    // A handle alone is not enough: a layer whose plot style no longer exists gets the default as
    // well.
    if (Access::plot_style(layer) != 0 && store.find(Access::plot_style(layer))) continue;
    Access::plot_style(layer) = normal;
    // R13 layers keep their text, so the change has to be marked. For R12 `mark` is false, because
    // the Rewriter writes the 390 into the new text.
    if (mark) Access::changed(layer) |= Access::kLayerPlotStyle;
  }
}

/// The sections of an AC1032 file in their order, adding the missing ones.
void order_sections(db::Store& store) {
  using Kind = db::SectionKind;
  // Raw sections before the first known one stay in front; later ones, and repeats of a known
  // section, go to the end. Raw A, HEADER, raw B, ENTITIES becomes A, HEADER, CLASSES, TABLES,
  // BLOCKS, ENTITIES, OBJECTS, B.
  std::vector<db::Section> leading, trailing;
  // Indexed by section kind and pointing into the store's own list, so that list must stay
  // untouched until the new one is complete.
  const db::Section* found[6] = {};
  bool known_seen = false;
  for (const db::Section& s : store.contents().sections) {
    if (s.kind == Kind::kRaw) {
      (known_seen ? trailing : leading).push_back(s);
      continue;
    }
    known_seen = true;
    auto& slot = found[static_cast<int>(s.kind)];
    if (slot) trailing.push_back(s);
    else slot = &s;
  }
  auto empty = [&](std::string_view name) {
    return store.keep(text_of(store, {{0, "SECTION"}, {2, std::string(name)}, {0, "ENDSEC"}}));
  };
  std::vector<db::Section> sections = leading;
  const std::pair<Kind, std::string_view> order[] = {{Kind::kHeader, "HEADER"},     {Kind::kClasses, "CLASSES"},
                                                     {Kind::kTables, "TABLES"},     {Kind::kBlocks, "BLOCKS"},
                                                     {Kind::kEntities, "ENTITIES"}, {Kind::kObjects, "OBJECTS"}};
  for (auto [kind, name] : order) {
    const db::Section* s = found[static_cast<int>(kind)];
    // Only HEADER and CLASSES are written from their text; the writer names the others.
    sections.push_back(s ? *s : db::Section{kind, empty(name)});
  }
  sections.insert(sections.end(), trailing.begin(), trailing.end());
  store.filling().sections = std::move(sections);
}

// The order matters: the Rewriter writes layout handles and plot styles into the texts, so both
// must be set before it walks the drawing. The sort is stable, so tables of equal rank keep their
// order.
void upgrade_r12(db::Store& store) {
  add_objects(store);
  give_plot_styles(store, false);
  std::stable_sort(store.filling().tables.begin(), store.filling().tables.end(),
                   [](const BmDbSymbolTable* a, const BmDbSymbolTable* b) {
                     return table_rank(table_name(*a)) < table_rank(table_name(*b));
                   });
  Rewriter rewriter(store);
  walk(store, [&](BmDbObject& o, std::uint64_t owner, VertexOwner v) { rewriter.object(o, owner, v); });
  rewriter.done();
}

// These files have subclass markers already, so objects keep their text and only what is missing
// is edited in or marked as changed.
void upgrade_r13(db::Store& store) {
  add_objects(store);
  give_plot_styles(store, true);
  // Model and paper space now name their layouts.
  for (std::wstring_view name : {names::kModelSpaceW, names::kPaperSpaceW}) {
    BmDbBlockTableRecord* block = space(store, name);
    if (!block || Access::layout(*block) == 0) continue;
    // add_objects set the layout in memory only; here it goes into the record's text, which is
    // then kept by the store because the span points to it.
    TagEdit edit(Access::span(*block));
    edit.set(names::kSubclassBlockRecord, 340, format_handle(Access::layout(*block)), {2});
    Access::set_span(*block, store.keep(edit.text(store.contents().style)));
  }
  // Objects whose owner the file leaves to their place get it written.
  auto own = [](BmDbObject& o, std::uint64_t owner) {
    if (has_owner(Access::span(o))) return;
    Access::owner(o) = owner;
    Access::changed(o) |= Access::kChangedIdentity;
  };
  walk(store, [&](BmDbObject& o, std::uint64_t owner, VertexOwner) { own(o, owner); });
  // Maps each object to the dictionary that lists it. emplace keeps the first one when several
  // list the same handle, and an object in none gets owner 0.
  std::unordered_map<std::uint64_t, std::uint64_t> entry_owner;
  for (BmDbObject* o : store.contents().objects)
    if (auto* dict = BmDbDictionary::cast(o))
      for (const auto& e : Access::entries(*dict)) entry_owner.emplace(e.handle, dict->handle().value());
  for (BmDbObject* o : store.contents().objects) {
    auto it = entry_owner.find(o->handle().value());
    own(*o, it == entry_owner.end() ? 0 : it->second);
  }
}

}  // namespace

// Release names have the same form and length, so comparing them as strings orders them by age:
// AC1009 gives kR12, AC1014 gives kR13 and AC1015 gives kCurrent.
Generation generation_of(std::string_view release) {
  if (release.empty() || release < names::kFirstSubclassRelease) return Generation::kR12;
  if (release < names::kFirstLayoutRelease) return Generation::kR13;
  return Generation::kCurrent;
}

std::wstring block_name(std::wstring_view name) {
  if (text::equal_ignoring_case(name, names::kLegacyModelSpaceW)) return std::wstring(names::kModelSpaceW);
  if (text::equal_ignoring_case(name, names::kLegacyPaperSpaceW)) return std::wstring(names::kPaperSpaceW);
  return std::wstring(name);
}

// Making a table from text also attaches it to the drawing, which is why the block table is tested
// again after `make`: it is still null if that failed. The record is appended to the end of the
// table.
BmDbBlockTableRecord* add_block_record(db::Store& store, std::wstring_view name, const MakeObject& make) {
  if (!store.contents().block_table) make(text_of(store, {{0, "TABLE"}, {2, "BLOCK_RECORD"}, {70, "0"}}));
  if (!store.contents().block_table) return nullptr;
  Pairs pairs = {{0, "BLOCK_RECORD"}, {2, text::narrow(name)}, {70, "0"}, {280, "1"}, {281, "0"}};
  return static_cast<BmDbBlockTableRecord*>(add_record(store, store.contents().block_table, pairs, make));
}

void add_missing_structure(db::Store& store, Pending& pending, const MakeObject& make) {
  for (const TableType& table : table_types())
    if (!find_table(store, table.name)) make(text_of(store, {{0, "TABLE"}, {2, std::string(table.name)}, {70, "0"}}));
  // Records every AC1032 drawing has; R12 knows no ByBlock and ByLayer linetypes.
  auto ensure = [&](BmDbSymbolTable* table, std::wstring_view name, const Pairs& pairs, std::size_t at) {
    // Leaves an existing record as the file has it, whatever its values, and does nothing without
    // a table.
    if (table && !store.lookup(table, name)) add_record(store, table, pairs, make, at);
  };
  // Positions 0, 1 and 2 give the order ByBlock, ByLayer, Continuous. If the file has only
  // Continuous, the first two are inserted before it and it ends up at 2.
  ensure(store.contents().linetype_table, names::kByBlock, linetype_pairs(names::kByBlock, ""), 0);
  ensure(store.contents().linetype_table, names::kByLayer, linetype_pairs(names::kByLayer, ""), 1);
  ensure(store.contents().linetype_table, names::kContinuous, linetype_pairs(names::kContinuous, "Solid line"), 2);
  ensure(store.contents().layer_table, L"0", layer_pairs(L"0"), 0);
  ensure(store.contents().style_table, names::kStandardStyle,
         {{0, "STYLE"}, {2, text::narrow(names::kStandardStyle)}, {70, "0"}, {40, "0.0"}, {41, "1.0"},
          {50, "0.0"}, {71, "0"}, {42, "2.5"}, {3, "txt"}, {4, ""}},
         0);
  ensure(find_table(store, "VPORT"), L"*Active",
         {{0, "VPORT"}, {2, "*Active"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "1.0"}, {12, "0.0"},
          {22, "0.0"}, {13, "0.0"}, {23, "0.0"}, {14, "10.0"}, {24, "10.0"}, {15, "10.0"}, {25, "10.0"}, {16, "0.0"},
          {26, "0.0"}, {36, "1.0"}, {17, "0.0"}, {27, "0.0"}, {37, "0.0"}, {40, "297.0"}, {41, "1.5"}, {42, "50.0"},
          {43, "0.0"}, {44, "0.0"}, {50, "0.0"}, {51, "0.0"}, {71, "0"}, {72, "1000"}, {73, "1"}, {74, "3"}, {75, "0"},
          {76, "0"}, {77, "0"}, {78, "0"}},
         0);
  ensure(find_table(store, "DIMSTYLE"), L"Standard", {{0, "DIMSTYLE"}, {2, "Standard"}, {70, "0"}}, 0);
  ensure(store.contents().regapp_table, names::kHostApp, {{0, "APPID"}, {2, std::string(names::kHostAppUtf8)}, {70, "0"}}, 0);
  // Layers that entities name but the table lacks come into being, as when R12 reads them.
  for (auto& [entity, name] : pending.layer_names) {
    if (!store.contents().layer_table) break;
    BmDbSymbolTableRecord* layer = store.lookup(store.contents().layer_table, name);
    // add_record indexes the new layer, so the next entity with the same name finds it and no
    // second one is made.
    if (!layer) layer = add_record(store, store.contents().layer_table, layer_pairs(name), make);
    Access::layer(*entity) = static_cast<BmDbLayerTableRecord*>(layer);
  }
  pending.layer_names.clear();
  // By now Continuous, which the layers made above refer to, has been ensured in the linetype
  // table and can be found by name.
  for (auto& [layer, name] : pending.layer_linetypes) Access::linetype(*layer) = store.linetype_named(name);
  pending.layer_linetypes.clear();
  add_layout_block(store, names::kModelSpaceW, false, make, 0);
  add_layout_block(store, names::kPaperSpaceW, true, make, 1);
}

// A current drawing is left untouched, its release included. For the others the sections are
// ordered last, once the objects are complete.
void upgrade(db::Store& store, Generation generation) {
  if (generation == Generation::kCurrent) return;
  if (generation == Generation::kR12) upgrade_r12(store);
  else upgrade_r13(store);
  order_sections(store);
  store.filling().release = std::string(names::kCurrentRelease);
}

}  // namespace brimlo::dxf::legacy
