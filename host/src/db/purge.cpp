// purge.cpp - the purge filter: drops from an id list what is still referenced.
#include <bit>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_entity.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "db/access.h"
#include "db/format.h"
#include "db/store.h"
#include "support/text.h"

using brimlo::db::Access;
using brimlo::db::Store;
using brimlo::text::equal_ignoring_case;

namespace {

/// A set of object addresses in one open-addressed array: marking every
/// entity's layer and linetype costs one probe each, which stays one memory
/// access when the drawing has a million layers.
class ObjectSet {
 public:
  explicit ObjectSet(std::size_t expected) : slots_(capacity_for(expected)) { set_shift(); }

  void insert(const BmDbObject* object) {
    if (!object) return;
    const void*& slot = slot_of(object);
    if (slot) return;
    slot = object;
    if (2 * ++used_ > slots_.size()) grow();
  }
  std::size_t count(const BmDbObject* object) const { return object && slots_[index_of(object)] ? 1 : 0; }

 private:
  static std::size_t capacity_for(std::size_t n) {
    std::size_t c = 64;
    while (c < 2 * n) c *= 2;
    return c;
  }
  void set_shift() {
    shift_ = 64;
    while ((std::size_t{1} << (64 - shift_)) < slots_.size()) --shift_;
  }
  const void*& slot_of(const void* object) { return slots_[index_of(object)]; }
  std::size_t index_of(const void* object) const {
    // The product's high bits depend on every bit of the address; its low
    // bits would repeat with the spacing of records allocated one after another.
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(object) * 0x9E3779B97F4A7C15ull) >> shift_);
    while (slots_[at] && slots_[at] != object) at = (at + 1) & mask;
    return at;
  }
  void grow() {
    std::vector<const void*> old(slots_.size() * 2);
    old.swap(slots_);
    set_shift();
    for (const void* o : old)
      if (o) slot_of(o) = o;
  }

  std::vector<const void*> slots_;
  std::size_t used_ = 0;
  unsigned shift_ = 64;  ///< 64 less the bits of a slot number
};

/// One bit per hash of the ids to filter: most references an entity holds are
/// to records that are not among them (the layers a translation keeps), and
/// the bits, unlike a set of every record used, stay in the processor's cache.
class MaybeWanted {
 public:
  explicit MaybeWanted(const BmDbObjectIdArray& ids) {
    std::size_t bits = 512;
    while (bits < 8 * static_cast<std::size_t>(ids.length())) bits *= 2;
    words_.assign(bits / 64, 0);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(bits));
    for (const BmDbObjectId& id : ids)
      if (const BmDbObject* o = Access::object(id)) words_[bit_of(o) / 64] |= std::uint64_t{1} << (bit_of(o) % 64);
  }
  bool may_hold(const void* object) const {
    const std::size_t bit = bit_of(object);
    return (words_[bit / 64] >> (bit % 64)) & 1;
  }

 private:
  std::size_t bit_of(const void* object) const {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(object) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  std::vector<std::uint64_t> words_;
  unsigned shift_ = 64;
};

struct References {
  explicit References(const BmDbObjectIdArray& ids)
      : used(static_cast<std::size_t>(ids.length())), wanted(ids) {}
  /// Notes a reference to the object when it may be one of the ids.
  void note(const BmDbObject* object) {
    if (object && wanted.may_hold(object)) used.insert(object);
  }
  ObjectSet used;  ///< the ids (and a few others) that something references
  MaybeWanted wanted;
  std::unordered_set<std::wstring> style_names;  ///< folded names of text styles entities name
  std::unordered_set<std::wstring> block_names;  ///< folded names of blocks dimensions draw with
};

/// What the ids to filter are: only their kinds of reference are gathered.
struct Wanted {
  bool layers = false, linetypes = false, styles = false, blocks = false;
};

bool names_text_style(const BmDbEntity& e) {
  std::string_view t = e.dxfName();
  return t == "TEXT" || t == "MTEXT" || t == "ATTRIB" || t == "ATTDEF" || t == "SHAPE";
}

void mark_entity(const BmDbEntity& e, References& refs, Wanted want) {
  if (want.layers) refs.note(Access::layer(e));
  if (want.linetypes) refs.note(Access::linetype(e));
  if (want.blocks)
    if (auto* insert = BmDbBlockReference::cast(&e)) refs.note(brimlo::db::store_of(e).find(Access::block(*insert)));
  bool styles = want.styles && names_text_style(e);
  bool dimension = want.blocks && e.dxfName() == "DIMENSION";
  if (!styles && !dimension) return;
  brimlo::db::format().names_in_entity(Access::span(e), styles, dimension,
                                       [&](brimlo::db::NamedIn kind, std::string_view name) {
                                         auto& names = kind == brimlo::db::NamedIn::kTextStyle ? refs.style_names
                                                                                              : refs.block_names;
                                         names.insert(brimlo::text::folded(brimlo::text::widen(name)));
                                       });
}

void mark_block(const BmDbBlockTableRecord& block, References& refs, Wanted want) {
  if (Access::begin(block)) mark_entity(*Access::begin(block), refs, want);
  if (Access::end(block)) mark_entity(*Access::end(block), refs, want);
  std::vector<BmDbEntity*> subs;
  for (BmDbEntity* e : Access::entities(block)) {
    if (e->isErased()) continue;
    mark_entity(*e, refs, want);
    subs.clear();
    Access::subentities(*e, subs);
    if (auto* insert = BmDbBlockReference::cast(e)) {
      for (BmDbAttribute* a : Access::attributes(*insert)) subs.push_back(a);
      if (BmDbSequenceEnd* end = Access::seqend(*insert)) subs.push_back(end);
    }
    for (BmDbEntity* s : subs)
      if (!s->isErased()) mark_entity(*s, refs, want);
  }
}

bool is_dependent(const BmDbSymbolTableRecord& r) {
  return r.isDependent() || r.name().find(L'|') != std::wstring::npos;
}

/// Whether an entity a partial open left unloaded names the record (set of folded names).
bool unloaded_use(const Store& s, std::unordered_set<std::wstring> brimlo::db::UnloadedEntities::*names,
                  const BmDbSymbolTableRecord& r) {
  return s.contents().unloaded && ((*s.contents().unloaded).*names).count(brimlo::text::folded(r.name())) > 0;
}

}  // namespace

Brim::ErrorStatus BmDbDatabase::purge(BmDbObjectIdArray& ids) const {
  const Store& s = *store_ptr_;
  Wanted want;
  for (const BmDbObjectId& id : ids) {
    if (id.database() != this) continue;
    // An object is of one kind at most; tens of thousands of layers are
    // asked once each.
    const BmDbObject* o = Access::object(id);
    if (BmDbLayerTableRecord::cast(o)) want.layers = true;
    else if (BmDbLinetypeTableRecord::cast(o)) want.linetypes = true;
    else if (BmDbTextStyleTableRecord::cast(o)) want.styles = true;
    else if (BmDbBlockTableRecord::cast(o)) want.blocks = true;
  }

  References refs(ids);
  if (s.contents().block_table)
    for (BmDbSymbolTableRecord* r : Access::records(*s.contents().block_table))
      if (!r->isErased()) mark_block(static_cast<BmDbBlockTableRecord&>(*r), refs, want);
  if (s.contents().layer_table && want.linetypes)
    for (BmDbSymbolTableRecord* r : Access::records(*s.contents().layer_table))
      if (!r->isErased()) refs.note(Access::linetype(static_cast<BmDbLayerTableRecord&>(*r)));
  if (s.contents().linetype_table && want.styles)
    for (BmDbSymbolTableRecord* r : Access::records(*s.contents().linetype_table)) {
      if (r->isErased()) continue;
      for (std::uint64_t h : Access::styles(static_cast<BmDbLinetypeTableRecord&>(*r))) refs.note(s.find(h));
    }

  using brimlo::db::UnloadedEntities;
  auto keep = [&](const BmDbObject* o) -> bool {
    if (o->database() != this || o->isErased()) return false;  // left as given
    if (auto* layer = BmDbLayerTableRecord::cast(o)) {
      return layer->name() == L"0" || layer == s.contents().clayer || equal_ignoring_case(layer->name(), L"Defpoints") ||
             is_dependent(*layer) || refs.used.count(layer) > 0 ||
             unloaded_use(s, &UnloadedEntities::layer_names, *layer);
    }
    if (auto* lt = BmDbLinetypeTableRecord::cast(o)) {
      return equal_ignoring_case(lt->name(), L"ByLayer") || equal_ignoring_case(lt->name(), L"ByBlock") ||
             equal_ignoring_case(lt->name(), L"Continuous") || equal_ignoring_case(lt->name(), s.contents().celtype) ||
             is_dependent(*lt) || refs.used.count(lt) > 0 || unloaded_use(s, &UnloadedEntities::linetype_names, *lt);
    }
    if (auto* style = BmDbTextStyleTableRecord::cast(o)) {
      return equal_ignoring_case(style->name(), L"Standard") || is_dependent(*style) || refs.used.count(style) > 0 ||
             refs.style_names.count(brimlo::text::folded(style->name())) > 0 ||
             unloaded_use(s, &UnloadedEntities::style_names, *style);
    }
    if (auto* block = BmDbBlockTableRecord::cast(o)) {
      return block->isLayout() || block->isFromExternalReference() || is_dependent(*block) ||
             refs.used.count(block) > 0 || refs.block_names.count(brimlo::text::folded(block->name())) > 0 ||
             unloaded_use(s, &UnloadedEntities::block_names, *block);
    }
    return false;
  };
  // One pass that keeps the order: removing ids one at a time would cost the
  // square of the list's length.
  std::int32_t left = 0;
  for (std::int32_t i = 0; i < ids.length(); ++i)
    if (!(Access::object(ids[i]) && keep(Access::object(ids[i])))) ids[left++] = ids[i];
  ids.setLogicalLength(left);
  return Brim::eOk;
}
