// object_fields.cpp - reading the modelled fields of an object from its tags.
#include "dxf/object_fields.h"

#include "db/access.h"
#include "db/store.h"
#include "dxf/names.h"
#include "dxf/object_types.h"
#include "support/text.h"

namespace brimlo::dxf {

using db::Access;

namespace {

// Copies the values a program works with from an object's tags into the object, and leaves in
// Pending the names and links that later passes resolve. load_fields picks a loader by the
// object's class; the loader walks the tags with a visitor that returns false, its reason stored
// through Fail, to stop at a malformed value. Layer, linetype and block names go through caches in
// Pending keyed by spelling. The same loaders serve reload_entity, which resets an entity and
// reads its span again, and object_from_text, which sets up a new object from DXF text before
// loading its fields.
struct Fail {
  std::string& reason;
  bool operator()(std::string why) {
    reason = std::move(why);
    return false;
  }
};

/// Calls visit(tag) for the tags of [b, e) outside application groups.
template <class Visit>
bool each_in(std::span<const RawTag> tags, std::size_t b, std::size_t e, Visit visit) {
  // The flag starts clear for each range, so a range must not begin inside a group. A 102 that
  // does not open a group ends the current one, and groups do not nest.
  bool in_group = false;
  for (std::size_t i = b; i < e; ++i) {
    if (tags[i].code == 102) {
      in_group = opens_app_group(tags[i].value);
      continue;
    }
    if (!in_group && !visit(tags[i])) return false;
  }
  return true;
}

// The common codes the loader models; the bit of each is its place here.
constexpr int kModelledCommon[] = {8, 6, 62, 420, 430, 440, 370};

/// Bit of a common code the loader models, so that the first value of each counts; 0 for others.
unsigned common_bit(int code) {
  // A quick way out for the many codes that are not common. 425 passes this test but is not in the
  // list and still gives 0, while 440, at place 5, gives 32. A code added to the list must pass
  // this test too.
  if (code != 8 && code != 6 && code != 62 && code != 370 && (code < 420 || code > 440)) return 0;
  for (std::size_t i = 0; i < std::size(kModelledCommon); ++i)
    if (kModelledCommon[i] == code) return 1u << i;
  return 0;
}

bool load_common_value(BmDbEntity& e, const RawTag& t, db::Store& store, Pending& pending) {
  long v = 0;
  switch (t.code) {
    case 8: {
      bool first = false;
      // The slot belongs to this exact spelling, so the name is widened and looked up once however
      // many entities use it. A failed lookup stays null in the slot, and each further entity with
      // that spelling goes to the pending names.
      BmDbLayerTableRecord*& known = pending.layers_by_spelling.find_or_add(t.value, first);
      if (first && store.contents().layer_table)
        known = static_cast<BmDbLayerTableRecord*>(store.lookup(store.contents().layer_table, text::widen(t.value)));
      if (known)
        Access::layer(e) = known;
      else
        pending.layer_names.emplace_back(&e, text::widen(t.value));
      return true;
    }
    case 6: {
      bool first = false;
      BmDbLinetypeTableRecord*& known = pending.linetypes_by_spelling.find_or_add(t.value, first);
      if (known) {
        Access::linetype(e) = known;
        return true;
      }
      // Only a hit fills the slot, so unlike a layer, a linetype not found is looked up again at
      // the next use.
      std::wstring name = text::widen(t.value);
      if (auto* lt = store.linetype_named(name))
        Access::linetype(e) = known = lt;
      else if (!text::equal_ignoring_case(name, names::kByLayer))
        pending.linetype_names.emplace_back(&e, std::move(name));
      return true;
    }
    case 62:
      if (!parse_int(t.value, v)) return false;
      Access::color_index(e) = static_cast<std::int16_t>(v);
      return true;
    case 420:
      if (!parse_int(t.value, v)) return false;
      // The extra bit above the 24 bits of colour sets black apart from no true colour, which is
      // 0: a value of 0 becomes 0x1000000, and 0xFF0000 becomes 0x1FF0000.
      Access::true_color(e) = (static_cast<std::uint32_t>(v) & 0xFFFFFFu) | 0x1000000u;
      return true;
    case 430:
      Access::color_name(e) = store.intern(text::widen(t.value));
      return true;
    case 440:
      if (!parse_int(t.value, v)) return false;
      Access::transparency(e).serializeIn(static_cast<std::uint32_t>(v));
      return true;
    case 370:
      if (!parse_int(t.value, v)) return false;
      Access::line_weight(e) = static_cast<BmDb::LineWeight>(v);
      return true;
    default:
      return true;
  }
}

/// The common values, each from the first place that holds it (see CommonPlaces).
bool load_entity_common(BmDbEntity& e, const TagView& view, db::Store& store, Pending& pending, std::string& reason,
                        const CommonPlaces* known) {
  std::span<const RawTag> body = view.tags().first(view.xdata_begin());
  // Places worked out ahead are indices, so they must come from this same list of tags.
  CommonPlaces places = known ? *known : common_places(body);
  unsigned seen = 0;
  auto take = [&](const RawTag& t) {
    unsigned bit = common_bit(t.code);
    if (!bit || (seen & bit)) return true;
    // Marking the code makes its first value win across all three ranges below, so the order in
    // which they are walked decides which of two layers or colours counts.
    seen |= bit;
    return load_common_value(e, t, store, pending) ||
           Fail{reason}("malformed entity colour, transparency or line weight");
  };
  if (!each_in(body, 0, places.before_end, take) || !each_in(body, places.entity_begin, places.entity_end, take) ||
      !each_in(body, places.lead_begin, places.lead_end, take))
    return false;
  // An entity naming no layer lies on layer 0.
  if (!(seen & common_bit(8))) {
    // Layer 0 may not be in the store yet; its name then waits with the other layer names.
    if (BmDbLayerTableRecord* zero = store.layer_zero())
      Access::layer(e) = zero;
    else
      pending.layer_names.emplace_back(&e, L"0");
  }
  return true;
}

// The parts of the colour stand in separate tags, so they are gathered during the walk and put
// together after it. Of a repeated colour code the last value counts.
bool load_layer(BmDbLayerTableRecord& r, const TagView& view, Pending& pending, std::string& reason) {
  Fail fail{reason};
  bool has_true_color = false;
  std::uint32_t rgb = 0;
  std::wstring color_name;
  int index = 7;
  bool ok = view.each([&](std::string_view, const RawTag& t) {
    long v = 0;
    switch (t.code) {
      case 62:
        if (!parse_int(t.value, v)) return fail("malformed layer colour");
        // The sign carries the on/off state and the magnitude the colour: -3 is a layer that is
        // off with colour 3.
        Access::off(r) = v < 0;
        index = static_cast<int>(v < 0 ? -v : v);
        break;
      case 420:
        if (!parse_int(t.value, v)) return fail("malformed layer true colour");
        has_true_color = true;
        rgb = static_cast<std::uint32_t>(v) & 0xFFFFFFu;
        break;
      case 430:
        color_name = text::widen(t.value);
        break;
      case 6:
        pending.layer_linetypes.emplace_back(&r, text::widen(t.value));
        break;
      case 290:
        Access::plottable(r) = t.value.find('0') == std::string_view::npos;
        break;
      case 370:
        if (!parse_int(t.value, v)) return fail("malformed layer line weight");
        Access::line_weight(r) = static_cast<BmDb::LineWeight>(v);
        break;
      case 390:
        if (!parse_handle(t.value, Access::plot_style(r))) return fail("malformed plot-style handle");
        break;
      default:
        break;
    }
    return true;
  });
  if (!ok) return false;
  BmCmColor color;
  // An index outside 1 to 255, such as 0 or 256, falls back to 7, which is also the value when
  // there is no 62.
  if (index >= 1 && index <= 255)
    color.setColorIndex(static_cast<std::int16_t>(index));
  else
    color.setColorIndex(7);
  if (has_true_color) {
    color.setRGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                 static_cast<std::uint8_t>(rgb));
    // The name is split at its first '$', book before it and colour after: "Book$Red" passes "Red"
    // and then "Book". A name without the separator is not set.
    auto sep = color_name.find(L'$');
    if (sep != std::wstring::npos)
      color.setNames(color_name.substr(sep + 1).c_str(), color_name.substr(0, sep).c_str());
  }
  Access::color(r) = color;
  // Layer transparency travels as extended data of its own application.
  bool in_app = false;
  for (const RawTag& t : view.xdata()) {
    if (t.code == 1001)
      in_app = t.value == names::kTransparencyAppUtf8;
    else if (in_app && t.code == 1071) {
      long v = 0;
      if (!parse_int(t.value, v)) return fail("malformed layer transparency");
      Access::transparency(r).serializeIn(static_cast<std::uint32_t>(v));
      // Only the first 1071 after the application's 1001 is the transparency; clearing the flag
      // passes over further ones.
      in_app = false;
    }
  }
  return true;
}

// Block records are read without flags because their 70 holds the insertion units. For the other
// records a malformed 70 gives 0 and does not fail the load; a missing name or flag leaves its
// field as it was.
void load_record_name(BmDbSymbolTableRecord& r, const TagView& view, bool read_flags) {
  if (const RawTag* name = view.first(2)) Access::name(r) = text::widen(name->value);
  if (read_flags)
    if (const RawTag* flags = view.first(70)) Access::flags(r) = static_cast<std::int16_t>(int_or(flags->value, 0));
}

bool load_linetype(BmDbLinetypeTableRecord& linetype, const TagView& view, std::string& reason) {
  Fail fail{reason};
  return view.each([&](std::string_view, const RawTag& t) {
    if (t.code == 3) {
      Access::comments(linetype) = text::widen(t.value);
    } else if (t.code == 73) {
      long v = 0;
      if (!parse_int(t.value, v)) return fail("malformed dash count");
      Access::num_dashes(linetype) = static_cast<int>(v);
    } else if (t.code == 340) {
      std::uint64_t h = 0;
      if (!parse_handle(t.value, h)) return fail("malformed text-style handle of a linetype");
      Access::styles(linetype).push_back(h);
    }
    return true;
  });
}

bool load_entity(BmDbEntity& entity, const TagView& view, db::Store& store, Pending& pending, std::string& reason,
                 const CommonPlaces* places = nullptr) {
  Fail fail{reason};
  if (!load_entity_common(entity, view, store, pending, reason, places)) return false;
  // Only these types are made as the classes read further here.
  std::string_view type = view.type();
  // This test spares most entities the three casts. A further class read below needs its type in
  // this list, or the function returns before reaching it.
  if (type != "INSERT" && type != "VIEWPORT" && type != "BLOCK") return true;
  auto* insert = BmDbBlockReference::cast(&entity);
  auto* viewport = BmDbViewport::cast(&entity);
  auto* begin = BmDbBlockBegin::cast(&entity);
  if (!insert && !viewport && !begin) return true;
  return view.each([&](std::string_view subclass, const RawTag& t) {
    // Tags without a subclass, as R12 writes them, also count as the entity's own.
    bool own = subclass != names::kSubclassEntity;
    if (insert && own && t.code == 2) {
      // Cached by spelling as layers are, but even a record that is found is only queued: the
      // insert itself is not linked here.
      bool first = false;
      BmDbSymbolTableRecord*& known = pending.blocks_by_spelling.find_or_add(t.value, first);
      if (first && store.contents().block_table) known = store.lookup(store.contents().block_table, text::widen(t.value));
      if (known)
        pending.block_records.emplace_back(insert, known);
      else
        pending.block_names.emplace_back(insert, text::widen(t.value));
    } else if (begin && own && t.code == 2) {
      // There is room for one name, so it has to be taken before the next BLOCK is loaded.
      pending.block_begin_name = text::widen(t.value);
    } else if (begin && own && t.code == 70) {
      long v = 0;
      if (!parse_int(t.value, v)) return fail("malformed block flags");
      Access::block_flags(*begin) = static_cast<std::int16_t>(v);
    } else if (viewport && (subclass.empty() || view.holds(subclass, names::kSubclassViewport))) {
      long v = 0;
      if (t.code == 69) {
        if (!parse_int(t.value, v)) return fail("malformed viewport number");
        Access::number(*viewport) = static_cast<int>(v);
      } else if (t.code == 331) {
        std::uint64_t h = 0;
        if (!parse_handle(t.value, h)) return fail("malformed frozen-layer handle");
        Access::frozen(*viewport).push_back(h);
      }
    }
    return true;
  });
}

}  // namespace

// False means a malformed value, with the reason set; fields read before it keep their new values.
// An object of a class not handled here loads nothing and succeeds.
bool load_fields(BmDbObject& object, const TagView& view, db::Store& store, Pending& pending, std::string& reason,
                 const CommonPlaces* places) {
  Fail fail{reason};
  // Entities first: they are most of a drawing, and no entity is a record.
  if (auto* entity = BmDbEntity::cast(&object)) return load_entity(*entity, view, store, pending, reason, places);
  if (auto* layer = BmDbLayerTableRecord::cast(&object)) {
    load_record_name(*layer, view, true);
    return load_layer(*layer, view, pending, reason);
  }
  if (auto* block = BmDbBlockTableRecord::cast(&object)) {
    load_record_name(*block, view, false);
    // The first 340 of the record's own data links its layout.
    bool linked = false;
    return view.each([&](std::string_view subclass, const RawTag& t) {
      if (t.code != 340 || linked || !view.holds(subclass, names::kSubclassBlockRecord)) return true;
      linked = true;
      return parse_handle(t.value, Access::layout(*block)) || fail("malformed layout handle of a block record");
    });
  }
  if (auto* linetype = BmDbLinetypeTableRecord::cast(&object)) {
    load_record_name(*linetype, view, true);
    return load_linetype(*linetype, view, reason);
  }
  // This cast also matches layers, linetypes and block records, so it has to come after their own
  // branches.
  if (auto* record = BmDbSymbolTableRecord::cast(&object)) {
    load_record_name(*record, view, true);
    return true;
  }
  if (auto* dict = BmDbDictionary::cast(&object)) {
    std::wstring name;
    return view.each([&](std::string_view subclass, const RawTag& t) {
      if (!view.holds(subclass, names::kSubclassDictionary)) return true;
      if (t.code == 3) {
        name = text::widen(t.value);
      } else if (t.code == 350 || t.code == 360) {
        std::uint64_t h = 0;
        if (!parse_handle(t.value, h)) return fail("malformed dictionary entry");
        // A key in group 3 waits in name until its handle arrives: 3 "A" and then 350 "1F" give
        // the entry {"A", 0x1F, 350}. The code is kept because 350 is a soft owner link and 360 a
        // hard one.
        Access::entries(*dict).push_back({std::move(name), h, t.code});
        name.clear();
      }
      return true;
    });
  }
  if (auto* layout = BmDbLayout::cast(&object)) {
    return view.each([&](std::string_view subclass, const RawTag& t) {
      if (!view.holds(subclass, names::kSubclassLayout)) return true;
      // A tab order that does not parse is passed over and the field keeps its value, whereas a
      // malformed block handle fails the load.
      long v = 0;
      if (t.code == 1)
        Access::layout_name(*layout) = text::widen(t.value);
      else if (t.code == 71 && parse_int(t.value, v))
        Access::tab_order(*layout) = static_cast<int>(v);
      // Its block's handle follows its owner's: only the layout subclass tells them apart.
      else if (t.code == 330 && subclass == names::kSubclassLayout &&
               !parse_handle(t.value, Access::layout_block(*layout)))
        return fail("malformed layout block");
      return true;
    });
  }
  return true;
}

// Reads the modelled fields again from the entity's span. They are reset first because the loader
// writes only what the tags hold, so a value whose tag is gone would otherwise stay. The layer is
// the exception: the pointer held before the call is put back at the end, whatever the span names.
void reload_entity(db::Store& store, BmDbEntity& entity) {
  std::vector<RawTag> tags;
  Tokenizer tok(Access::span(entity));
  RawTag tag;
  while (!tok.at_end() && tok.next(tag) == Brim::eOk) tags.push_back(tag);
  if (tags.empty()) return;
  TagView view;
  view.split(tags.front().value, std::span<const RawTag>(tags).subspan(1));
  BmDbLayerTableRecord* layer = Access::layer(entity);
  Access::linetype(entity) = nullptr;
  Access::color_index(entity) = 256;
  Access::true_color(entity) = 0;
  Access::color_name(entity) = nullptr;
  Access::transparency(entity) = BmCmTransparency();
  Access::line_weight(entity) = BmDb::kLnWtByLayer;
  Access::drop_xdata(entity);
  // Loading appends the frozen layers, so without this they would be listed twice.
  if (auto* viewport = BmDbViewport::cast(&entity)) Access::frozen(*viewport).clear();
  // What is queued here is dropped on return, apart from the linetype names handled below; an
  // insert's block link is therefore not changed by a reload.
  Pending pending;
  std::string reason;
  (void)load_entity(entity, view, store, pending, reason);  // it read so once
  for (auto& [e, name] : pending.linetype_names) Access::linetype(*e) = store.linetype_named(name);
  Access::layer(entity) = layer;
}

// Gives null when the text yields no tag. With handle 0 the object is not registered under a
// handle, which is left to the caller, and names that do not resolve at once are left in the
// caller's pending.
BmDbObject* object_from_text(std::string_view text, db::Store& store, Pending& pending, std::uint64_t handle) {
  std::vector<RawTag> tags;
  Tokenizer tok(text);
  RawTag tag;
  while (!tok.at_end() && tok.next(tag) == Brim::eOk) tags.push_back(tag);
  if (tags.empty()) return nullptr;
  TagView view;
  view.split(tags.front().value, std::span<const RawTag>(tags).subspan(1));
  BmDbObject* object = create_object(store, view);
  Access::type(*object) = tags.front().value;
  Access::set_span(*object, text);
  Access::db(*object) = store.database();
  Access::owner(*object) = view.owner();
  if (handle != 0) store.adopt(object, handle);
  store.note_added(*object);
  for (const RawTag& t : view.xdata())
    if (t.code == 1001) store.use_app(text::folded(text::widen(t.value)));
  std::string reason;
  load_fields(*object, view, store, pending, reason);
  return object;
}

}  // namespace brimlo::dxf
