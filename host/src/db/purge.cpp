// purge.cpp - the purge filter: drops from an id list what is still referenced.
#include <algorithm>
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

/// A few bits of one word per id to filter, the word and the bits chosen by
/// hashes of its address: most references an entity holds are to records
/// that are not among the ids (the layers a translation keeps), and the
/// words, unlike a set of every record used, mostly stay in the processor's
/// cache. Three bits of one word cost one memory access, and at 16 bits per
/// id they let through about one reference in 200 to the set of used records
/// (one bit of 8 per id let through one in eight).
class MaybeWanted {
 public:
  explicit MaybeWanted(const BmDbObjectIdArray& ids) {
    std::size_t words = 8;
    while (64 * words < kBitsPerId * static_cast<std::size_t>(ids.length())) words *= 2;
    words_.assign(words, 0);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(words));
    for (const BmDbObjectId& id : ids)
      if (const BmDbObject* o = Access::object(id)) {
        const std::uint64_t h = hash(o);
        words_[h >> shift_] |= bits_of(h);
      }
  }
  bool may_hold(const void* object) const {
    const std::uint64_t h = hash(object), bits = bits_of(h);
    return (words_[h >> shift_] & bits) == bits;
  }

 private:
  static constexpr std::size_t kBitsPerId = 16;
  static std::uint64_t hash(const void* object) {
    // The product's high bits depend on every bit of the address; its low
    // bits would repeat with the spacing of records allocated one after another.
    return reinterpret_cast<std::uintptr_t>(object) * 0x9E3779B97F4A7C15ull;
  }
  /// The bits within the word: from the hash's bits below those naming the word.
  std::uint64_t bits_of(std::uint64_t h) const {
    std::uint64_t bits = 0;
    for (unsigned k = 1; k <= 3; ++k) bits |= std::uint64_t{1} << ((h >> (shift_ - 6 * k)) & 63);
    return bits;
  }
  std::vector<std::uint64_t> words_;
  unsigned shift_ = 64;  ///< 64 less the bits of a word number
};

struct References {
  // The used set starts small: of tens of thousands of ids a translation
  // filters, next to none are used, and a large set leaves the cache.
  explicit References(const BmDbObjectIdArray& ids)
      : used(std::min<std::size_t>(static_cast<std::size_t>(ids.length()), 256)), wanted(ids) {}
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

/// The same for a layer, whose own flags hold it: no question of the
/// record's class for each of tens of thousands of layers.
bool is_dependent(const BmDbLayerTableRecord& layer) {
  return (Access::flags(layer) & 16) || layer.name().find(L'|') != std::wstring::npos;
}

/// Whether an entity a partial open left unloaded names the record (set of folded names).
bool unloaded_use(const Store& s, std::unordered_set<std::wstring> brimlo::db::UnloadedEntities::*names,
                  const BmDbSymbolTableRecord& r) {
  return s.contents().unloaded && ((*s.contents().unloaded).*names).count(brimlo::text::folded(r.name())) > 0;
}

/// What an id to filter is: only its kind of reference is gathered, and its kind's rule keeps it.
enum class Kind : std::uint8_t { kOther, kLayer, kLinetype, kStyle, kBlock };

Kind kind_of(const BmDbObject* o) {
  // The exact class first: one question for each of tens of thousands of layers.
  const BmRxClass* c = o ? o->isA() : nullptr;
  if (!c) return Kind::kOther;
  if (c == BmDbLayerTableRecord::desc() || c->isDerivedFrom(BmDbLayerTableRecord::desc())) return Kind::kLayer;
  if (c->isDerivedFrom(BmDbLinetypeTableRecord::desc())) return Kind::kLinetype;
  if (c->isDerivedFrom(BmDbTextStyleTableRecord::desc())) return Kind::kStyle;
  if (c->isDerivedFrom(BmDbBlockTableRecord::desc())) return Kind::kBlock;
  return Kind::kOther;
}

/// How many ids ahead the passes over them start loading a record; its name
/// (which the record points to) half as far ahead.
constexpr std::int32_t kAhead = 8;

void prefetch_record(const BmDbObject* o) {
  if (o) __builtin_prefetch(o);
}

void prefetch_name(const BmDbObject* o, Kind kind) {
  if (o && kind != Kind::kOther) __builtin_prefetch(static_cast<const BmDbSymbolTableRecord*>(o)->name().data());
}

}  // namespace

Brim::ErrorStatus BmDbDatabase::purge(BmDbObjectIdArray& ids) const {
  const Store& s = *store_ptr_;
  // Each id's kind, asked once: the kinds of reference to gather, then the
  // rule that keeps it. Tens of thousands of layers are asked one after
  // another, their records loaded some steps ahead.
  const std::int32_t n = ids.length();
  std::vector<Kind> kinds(static_cast<std::size_t>(n), Kind::kOther);
  Wanted want;
  for (std::int32_t i = 0; i < n; ++i) {
    if (i + kAhead < n) prefetch_record(Access::object(ids[i + kAhead]));
    if (ids[i].database() != this) continue;
    switch (kinds[i] = kind_of(Access::object(ids[i]))) {
      case Kind::kLayer: want.layers = true; break;
      case Kind::kLinetype: want.linetypes = true; break;
      case Kind::kStyle: want.styles = true; break;
      case Kind::kBlock: want.blocks = true; break;
      case Kind::kOther: break;
    }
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
  auto keep = [&](const BmDbObject* o, Kind kind) -> bool {
    if (o->database() != this || o->isErased()) return false;  // left as given
    switch (kind) {
      case Kind::kLayer: {
        auto* layer = static_cast<const BmDbLayerTableRecord*>(o);
        const std::wstring& name = layer->name();
        // Lengths first: most names are neither "0" nor the definition-points layer's.
        return (name.size() == 1 && name[0] == L'0') || layer == s.contents().clayer ||
               (name.size() == 9 && equal_ignoring_case(name, L"Defpoints")) || is_dependent(*layer) ||
               refs.used.count(layer) > 0 ||
               unloaded_use(s, &UnloadedEntities::layer_names, *layer);
      }
      case Kind::kLinetype: {
        auto* lt = static_cast<const BmDbLinetypeTableRecord*>(o);
        return equal_ignoring_case(lt->name(), L"ByLayer") || equal_ignoring_case(lt->name(), L"ByBlock") ||
               equal_ignoring_case(lt->name(), L"Continuous") || equal_ignoring_case(lt->name(), s.contents().celtype) ||
               is_dependent(*lt) || refs.used.count(lt) > 0 || unloaded_use(s, &UnloadedEntities::linetype_names, *lt);
      }
      case Kind::kStyle: {
        auto* style = static_cast<const BmDbTextStyleTableRecord*>(o);
        return equal_ignoring_case(style->name(), L"Standard") || is_dependent(*style) || refs.used.count(style) > 0 ||
               refs.style_names.count(brimlo::text::folded(style->name())) > 0 ||
               unloaded_use(s, &UnloadedEntities::style_names, *style);
      }
      case Kind::kBlock: {
        auto* block = static_cast<const BmDbBlockTableRecord*>(o);
        return block->isLayout() || block->isFromExternalReference() || is_dependent(*block) ||
               refs.used.count(block) > 0 || refs.block_names.count(brimlo::text::folded(block->name())) > 0 ||
               unloaded_use(s, &UnloadedEntities::block_names, *block);
      }
      case Kind::kOther: break;
    }
    return false;
  };
  // One pass that keeps the order: removing ids one at a time would cost the
  // square of the list's length.
  std::int32_t left = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (i + kAhead < n) prefetch_record(Access::object(ids[i + kAhead]));
    if (i + kAhead / 2 < n) prefetch_name(Access::object(ids[i + kAhead / 2]), kinds[i + kAhead / 2]);
    const BmDbObject* o = Access::object(ids[i]);
    if (!(o && keep(o, kinds[i]))) ids[left++] = ids[i];
  }
  ids.setLogicalLength(left);
  return Brim::eOk;
}
