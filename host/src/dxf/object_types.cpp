// object_types.cpp - the table of object types.
#include "dxf/object_types.h"

#include <algorithm>

#include "db/store.h"
#include "dxf/names.h"
#include "dxf/tag_view.h"

namespace brimlo::dxf {

namespace {

namespace n = names;

// Returning the base pointer gives every instance the same signature, so that one column of
// kTables can hold them all.
template <class T>
BmDbSymbolTable* table(db::Store& store) {
  return store.make<T>();
}
template <class T>
BmDbSymbolTableRecord* record(db::Store& store) {
  return store.make<T>();
}
// Member names a field of db::Contents, such as layer_table, and Table is the class that field
// points to.
template <auto Member>
void attach(db::Store& store, BmDbSymbolTable* t) {
  using Table = std::remove_pointer_t<std::remove_reference_t<decltype(store.filling().*Member)>>;
  // The cast is unchecked: t must come from make_table of the same row, or the field would point
  // to an object of another class.
  store.filling().*Member = static_cast<Table*>(t);
}
// Fills the attach column of tables without a field in db::Contents, so that no row holds a null
// pointer there.
void keep_none(db::Store&, BmDbSymbolTable*) {}

// The row order is what table_rank() returns: VPORT is 0, LAYER 2, BLOCK_RECORD 8. Moving a row
// changes the ranks.
constexpr TableType kTables[] = {
    {"VPORT", n::kSubclassViewportRecord, table<BmDbViewportTable>, record<BmDbViewportTableRecord>, keep_none},
    {"LTYPE", n::kSubclassLinetype, table<BmDbLinetypeTable>, record<BmDbLinetypeTableRecord>,
     attach<&db::Contents::linetype_table>},
    {"LAYER", n::kSubclassLayer, table<BmDbLayerTable>, record<BmDbLayerTableRecord>, attach<&db::Contents::layer_table>},
    {"STYLE", n::kSubclassTextStyle, table<BmDbTextStyleTable>, record<BmDbTextStyleTableRecord>,
     attach<&db::Contents::style_table>},
    {"VIEW", n::kSubclassViewTable, table<BmDbViewTable>, record<BmDbViewTableRecord>, keep_none},
    {"UCS", n::kSubclassUcs, table<BmDbUCSTable>, record<BmDbUCSTableRecord>, keep_none},
    {"APPID", n::kSubclassRegApp, table<BmDbRegAppTable>, record<BmDbRegAppTableRecord>,
     attach<&db::Contents::regapp_table>},
    {"DIMSTYLE", n::kSubclassDimStyle, table<BmDbDimStyleTable>, record<BmDbDimStyleTableRecord>, keep_none},
    {"BLOCK_RECORD", n::kSubclassBlockRecord, table<BmDbBlockTable>, record<BmDbBlockTableRecord>,
     attach<&db::Contents::block_table>},
};

/// Objects other than records: their class (null for the markers of the
/// file's structure), the marker of the data read from them.
struct ObjectType {
  std::string_view type;
  // When null, models_entity() and maker_of() fall back on the shape of the object's tags, and the
  // entity field is not consulted.
  BmDbObject* (*make)(db::Store&, const TagView&);
  bool entity;
  std::string_view marker = {};
  bool structural = false;
};

template <class T>
BmDbObject* plain(db::Store& store, const TagView&) {
  return store.make<T>();
}

long flags(const TagView& view, int code, long fallback) {
  const RawTag* t = view.first(code);
  return t ? int_or(t->value, fallback) : fallback;
}

BmDbObject* insert(db::Store& store, const TagView& view) {
  // 70 and 71 count columns and rows, and a missing one counts as 1. With 70 = 3 and no 71 the
  // insert is an array; with neither it is a plain block reference.
  bool array = flags(view, 70, 1) > 1 || flags(view, 71, 1) > 1;
  if (array) return store.make<BmDbMInsertBlock>();
  return store.make<BmDbBlockReference>();
}

// The bits are tested from the most specific kind down, and other bits do not matter: 9 (8 + 1)
// fails the tests for 64 and 16 and makes a 3D polyline, while 1 makes a 2D one.
BmDbObject* polyline(db::Store& store, const TagView& view) {
  long f = flags(view, 70, 0);
  if (f & 64) return store.make<BmDbPolyFaceMesh>();
  if (f & 16) return store.make<BmDbPolygonMesh>();
  if (f & 8) return store.make<BmDb3dPolyline>();
  return store.make<BmDb2dPolyline>();
}

BmDbObject* vertex(db::Store& store, const TagView& view) {
  long f = flags(view, 70, 0);
  // Both bits together must be tested before either alone: 192 (128 + 64) is a polyface mesh
  // vertex, and the test for 128 below would take it for a face record.
  if ((f & 128) && (f & 64)) return store.make<BmDbPolyFaceMeshVertex>();
  if (f & 128) return store.make<BmDbFaceRecord>();
  if (f & 64) return store.make<BmDbPolygonMeshVertex>();
  if (f & 32) return store.make<BmDb3dPolylineVertex>();
  return store.make<BmDb2dVertex>();
}

// Structural is not the same as having no class: BLOCK and ENDBLK mark structure and are still
// made as entities. SEQEND is an entity that is_structural() does not report.
const ObjectType kObjects[] = {
    {"SECTION", nullptr, false, {}, true},
    {"ENDSEC", nullptr, false, {}, true},
    {"EOF", nullptr, false, {}, true},
    {"TABLE", nullptr, false, n::kSubclassSymbolTable, true},
    {"ENDTAB", nullptr, false, {}, true},
    {"BLOCK", plain<BmDbBlockBegin>, true, n::kSubclassBlockBegin, true},
    {"ENDBLK", plain<BmDbBlockEnd>, true, n::kSubclassBlockEnd, true},
    {"SEQEND", plain<BmDbSequenceEnd>, true},
    {"TEXT", plain<BmDbText>, true},
    {"ATTRIB", plain<BmDbAttribute>, true},
    {"ATTDEF", plain<BmDbAttributeDefinition>, true},
    {"INSERT", insert, true, n::kSubclassBlockReference},
    {"POLYLINE", polyline, true},
    {"VERTEX", vertex, true},
    {"VIEWPORT", plain<BmDbViewport>, true, n::kSubclassViewport},
    {"DICTIONARY", plain<BmDbDictionary>, false, n::kSubclassDictionary},
    {"ACDBDICTIONARYWDFLT", plain<BmDbDictionaryWithDefault>, false, n::kSubclassDictionary},
    {"LAYOUT", plain<BmDbLayout>, false, n::kSubclassLayout},
    {"ACDBPLACEHOLDER", plain<BmDbPlaceHolder>, false},
};

// No name stands in both kTables and kObjects, so an entry in use has exactly one of the two
// pointers set. A type added to both would be treated as a table record.
struct Entry {
  const TableType* table = nullptr;
  const ObjectType* object = nullptr;
};

// Looked up for every object read: a small open-addressed table, hashed on
// the length and the end letters, which tell the types apart cheaply.
class EntryIndex {
 public:
  EntryIndex() {
    for (const TableType& t : kTables) add(t.name).table = &t;
    for (const ObjectType& o : kObjects) add(o.type).object = &o;
  }
  const Entry* find(std::string_view type) const {
    // home() reads the first and last letters, which an empty name lacks, and an empty name also
    // marks a free slot.
    if (type.empty()) return nullptr;
    // The search steps on from the home slot and ends at the name or at the first free slot, so an
    // unknown type needs a free slot to end on.
    for (std::size_t at = home(type);; at = (at + 1) % kSlots) {
      const Slot& s = slots_[at];
      if (s.name.empty()) return nullptr;
      if (s.name == type) return &s.entry;
    }
  }

 private:
  // Must stay above the number of types in both arrays (28 now); in a full table the search for an
  // unknown type would never end.
  static constexpr std::size_t kSlots = 128;
  struct Slot {
    std::string_view name;
    Entry entry;
  };
  static std::size_t home(std::string_view s) {
    // BLOCK_RECORD gives 372 + 462 + 68 = 902 and EOF gives 93 + 483 + 70 = 646, both 6 modulo
    // 128. The tables are added first, so EOF moves on to slot 7.
    return (s.size() * 31 + static_cast<unsigned char>(s.front()) * 7 + static_cast<unsigned char>(s.back())) % kSlots;
  }
  Entry& add(std::string_view name) {
    std::size_t at = home(name);
    while (!slots_[at].name.empty() && slots_[at].name != name) at = (at + 1) % kSlots;
    slots_[at].name = name;
    return slots_[at].entry;
  }
  Slot slots_[kSlots];
};

const Entry* entry(std::string_view type) {
  // Built on the first call and constant afterwards. The language makes other threads wait while
  // one builds it, which matters because objects' makers are also chosen by the threads reading
  // ahead.
  static const EntryIndex index;
  return index.find(type);
}

}  // namespace

std::span<const TableType> table_types() { return kTables; }

const TableType* table_type(std::string_view name) {
  const Entry* e = entry(name);
  return e ? e->table : nullptr;
}

std::size_t table_rank(std::string_view name) {
  const TableType* t = table_type(name);
  // The index keeps addresses of rows of kTables, so the pointer difference is the row number; an
  // unknown name gets 9, the number of rows.
  return t ? static_cast<std::size_t>(t - kTables) : std::size(kTables);
}

bool is_structural(std::string_view type) {
  const Entry* e = entry(type);
  return e && e->object && e->object->structural;
}

int handle_code(std::string_view type) { return type == "DIMSTYLE" ? 105 : 5; }

std::string_view data_marker(std::string_view type) {
  const Entry* e = entry(type);
  if (!e) return {};
  // An entry without a table has an object, so the second branch needs no null test.
  return e->table ? e->table->record_marker : e->object->marker;
}

namespace {

/// Anything of a type not in the tables with an entity subclass, or a layer before any subclass, is an entity.
bool has_entity_shape(const TagView& view) {
  const auto& subclasses = view.subclasses();
  if (subclasses.size() > 1 && subclasses[1].name == names::kSubclassEntity) return true;
  // The first subclass entry bounds the tags ahead of any marker. An old entity without markers is
  // recognised here by its layer (code 8).
  for (std::size_t i = 0; i < subclasses[0].end; ++i)
    if (view.tags()[i].code == 8) return true;
  return false;
}

}  // namespace

bool models_entity(const TagView& view) {
  if (const Entry* e = entry(view.type())) {
    if (e->table) return false;
    if (e->object->make) return e->object->entity;
  }
  return has_entity_shape(view);
}

// Takes its cases in the same order as models_entity(), so that both agree on what is an entity.
// It sets exactly one of the two pointers.
ObjectMaker maker_of(const TagView& view) {
  if (const Entry* e = entry(view.type())) {
    if (e->table) return {e->table, nullptr};
    if (e->object->make) return {nullptr, e->object->make};
  }
  return {nullptr, has_entity_shape(view) ? plain<BmDbEntity> : plain<BmDbObject>};
}

BmDbObject* create_object(db::Store& store, const TagView& view) { return create_object(store, view, maker_of(view)); }

BmDbObject* create_object(db::Store& store, const TagView& view, ObjectMaker maker) {
  // Relies on maker_of() having set one pointer; a default ObjectMaker has neither and must not be
  // passed here.
  return maker.table ? maker.table->make_record(store) : maker.make(store, view);
}

BmDbSymbolTable* create_table(db::Store& store, std::string_view name) {
  const TableType* t = table_type(name);
  // An unknown name still gets a table, of the base class, rather than null.
  return t ? t->make_table(store) : store.make<BmDbSymbolTable>();
}

}  // namespace brimlo::dxf
