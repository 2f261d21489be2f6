// object_state.cpp - copying the modelled state of objects, class by class.
#include "db/object_state.h"

#include <vector>

#include "brimlo/bm_db_dictionary.h"
#include "brimlo/bm_db_entity.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "db/access.h"
#include "db/store.h"

namespace brimlo::db {

namespace {

// Copies an object's state into a detached object and back again with one routine. kind_of picks
// the table entry for the object's class, copy_of_state makes an empty object from it, and
// copy_state fills that; putting the state back is copy_state with the two objects exchanged.
// state_bytes uses the same entry to estimate the cost of a copy.
struct Kind {
  const BmRxClass* (*desc)();
  BmDbObject* (*make)();
  std::size_t size;
};

// Lambdas without captures become plain function pointers, so the table can be constexpr while
// desc() is still asked at run time.
template <class T>
constexpr Kind kind() {
  return {[]() -> const BmRxClass* { return T::desc(); }, []() -> BmDbObject* { return new T; }, sizeof(T)};
}

// Every class the store makes objects of.
constexpr Kind kKinds[] = {
    kind<BmDbObject>(),
    kind<BmDbEntity>(),
    kind<BmDbBlockBegin>(),
    kind<BmDbBlockEnd>(),
    kind<BmDbSequenceEnd>(),
    kind<BmDbText>(),
    kind<BmDbAttribute>(),
    kind<BmDbAttributeDefinition>(),
    kind<BmDbBlockReference>(),
    kind<BmDbMInsertBlock>(),
    kind<BmDbVertex>(),
    kind<BmDb2dVertex>(),
    kind<BmDb3dPolylineVertex>(),
    kind<BmDbPolygonMeshVertex>(),
    kind<BmDbPolyFaceMeshVertex>(),
    kind<BmDbFaceRecord>(),
    kind<BmDbPolylineBase>(),
    kind<BmDb2dPolyline>(),
    kind<BmDb3dPolyline>(),
    kind<BmDbPolygonMesh>(),
    kind<BmDbPolyFaceMesh>(),
    kind<BmDbViewport>(),
    kind<BmDbSymbolTableRecord>(),
    kind<BmDbLayerTableRecord>(),
    kind<BmDbLinetypeTableRecord>(),
    kind<BmDbTextStyleTableRecord>(),
    kind<BmDbRegAppTableRecord>(),
    kind<BmDbViewportTableRecord>(),
    kind<BmDbViewTableRecord>(),
    kind<BmDbUCSTableRecord>(),
    kind<BmDbDimStyleTableRecord>(),
    kind<BmDbBlockTableRecord>(),
    kind<BmDbSymbolTable>(),
    kind<BmDbLayerTable>(),
    kind<BmDbLinetypeTable>(),
    kind<BmDbTextStyleTable>(),
    kind<BmDbRegAppTable>(),
    kind<BmDbBlockTable>(),
    kind<BmDbViewportTable>(),
    kind<BmDbViewTable>(),
    kind<BmDbUCSTable>(),
    kind<BmDbDimStyleTable>(),
    kind<BmDbDictionary>(),
    kind<BmDbDictionaryWithDefault>(),
    kind<BmDbLayout>(),
    kind<BmDbPlaceHolder>(),
};

// Looks for the exact class first, then walks up the parents. A module's own class is therefore
// copied as its nearest listed base, with only the values that base has.
const Kind& kind_of(const BmDbObject& object) {
  // Objects noted one after another are mostly of one class (a translation
  // erases tens of thousands of layers): the last answer comes first.
  [[gnu::tls_model("initial-exec")]] thread_local const BmRxClass* last_class = nullptr;
  // Each thread has its own pair, so no lock is needed. Both are set together and only on an exact
  // match; a class found through its parents is searched for again each time.
  [[gnu::tls_model("initial-exec")]] thread_local const Kind* last_kind = nullptr;
  const BmRxClass* cls = object.isA();
  if (cls == last_class) return *last_kind;
  for (const Kind& k : kKinds)
    if (k.desc() == cls) {
      last_class = cls;
      last_kind = &k;
      return k;
    }
  // A class of a module's own, derived from one of these: the nearest base.
  for (const BmRxClass* c = object.isA(); c; c = c->myParent())
    for (const Kind& k : kKinds)
      if (k.desc() == c) return k;
  // The first entry is plain BmDbObject, whose copy holds just the values common to all objects.
  return kKinds[0];
}

}  // namespace

// The copy comes from plain new, not from a store's arena, so the unique_ptr owns it. Any
// side-table entry that copy_state gives it goes with its destructor.
std::unique_ptr<BmDbObject> copy_of_state(const BmDbObject& object) {
  std::unique_ptr<BmDbObject> copy(kind_of(object).make());
  Access::copy_state(object, *copy);
  return copy;
}

// An estimate: lists count by their elements alone. A block of 1000 entities adds 1000 pointers,
// 8000 bytes where a pointer takes 8, and nothing for the entities, which the copy does not
// duplicate.
std::size_t state_bytes(const BmDbObject& object) {
  std::size_t bytes = kind_of(object).size + 16;
  if (auto* x = Access::xdata(object)) bytes += x->size() * sizeof(XdataItem);
  if (auto* table = BmDbSymbolTable::cast(&object))
    bytes += Access::records(*table).size() * sizeof(void*);
  if (auto* block = BmDbBlockTableRecord::cast(&object)) bytes += Access::entities(*block).size() * sizeof(void*);
  if (auto* dict = BmDbDictionary::cast(&object))
    bytes += Access::entries(*dict).size() * sizeof(Access::DictEntry);
  return bytes;
}

// The class questions go to from, and to is then cast unchecked, so to must be of the same class
// or one derived from it. The database and the reader and writer state are not copied: a live
// object stays where it is and as open as it was.
void Access::copy_state(const BmDbObject& from, BmDbObject& to) {
  to.handle_ = from.handle_;
  to.owner_ = from.owner_;
  to.span_ = from.span_;
  to.spanSize_ = from.spanSize_;
  to.styled_ = from.styled_;
  to.type_ = from.type_;
  // spanSize_ and type_ may be marks saying that the real value is in the side table, so the entry
  // must travel with them. The extended data is cloned, so later edits to one object do not reach
  // the other.
  if (const Extra* x = extra(from)) {
    Extra& t = own_extra(to);
    t.xdata = x->xdata ? std::make_unique<std::vector<XdataItem>>(*x->xdata) : nullptr;
    t.color_name = x->color_name;
    t.span_size = x->span_size;
    t.type = x->type;
  } else {
    // Without this, an object put back to a state that had no rare values would keep those it
    // gained since.
    drop_extra(to);
  }
  // The marks of what changed go back too, so they match the restored values.
  to.changed_ = from.changed_;
  to.erased_ = from.erased_;
  // Each class asked only of the objects that can be of it: tens of
  // thousands of layers erased in one go are copied one at a time.
  if (auto* e = BmDbEntity::cast(&from)) {
    auto& entity = static_cast<BmDbEntity&>(to);
    entity.layer_ = e->layer_;
    entity.linetype_ = e->linetype_;
    entity.trueColor_ = e->trueColor_;
    entity.colorIndex_ = e->colorIndex_;
    entity.transparency_ = e->transparency_;
    entity.lineWeight_ = e->lineWeight_;
    if (auto* b = BmDbBlockBegin::cast(&from)) static_cast<BmDbBlockBegin&>(to).blockFlags_ = b->blockFlags_;
    if (auto* r = BmDbBlockReference::cast(&from)) {
      auto& t = static_cast<BmDbBlockReference&>(to);
      t.block_ = r->block_;
      t.attributes_ = r->attributes_;
      t.seqend_ = r->seqend_;
    }
    if (auto* p = BmDbPolylineBase::cast(&from)) {
      auto& t = static_cast<BmDbPolylineBase&>(to);
      t.vertices_ = p->vertices_;
      t.seqend_ = p->seqend_;
    }
    if (auto* v = BmDbViewport::cast(&from)) {
      auto& t = static_cast<BmDbViewport&>(to);
      t.number_ = v->number_;
      t.frozen_ = v->frozen_;
    }
    // An entity is neither a record, a table nor a dictionary, so the questions below would all
    // fail.
    return;
  }
  if (auto* r = BmDbSymbolTableRecord::cast(&from)) {
    auto& record = static_cast<BmDbSymbolTableRecord&>(to);
    record.name_ = r->name_;
    // Putting a locked layer's flags back can lock it again, which the layer count must hear of.
    // The bit is tested on records of every kind; a call for another kind costs at most a recount.
    if (r->flags_ & 4) lock_may_have_been_set();
    record.flags_ = r->flags_;
    // At most one of these classes fits. Other records, such as text styles, get only their name
    // and flags.
    if (auto* l = BmDbLayerTableRecord::cast(&from)) {
      auto& t = static_cast<BmDbLayerTableRecord&>(to);
      t.color_ = l->color_;
      t.linetype_ = l->linetype_;
      t.plotStyle_ = l->plotStyle_;
      t.lineWeight_ = l->lineWeight_;
      t.transparency_ = l->transparency_;
      t.off_ = l->off_;
      t.plottable_ = l->plottable_;
    } else if (auto* l = BmDbLinetypeTableRecord::cast(&from)) {
      auto& t = static_cast<BmDbLinetypeTableRecord&>(to);
      t.comments_ = l->comments_;
      t.numDashes_ = l->numDashes_;
      t.styles_ = l->styles_;
    } else if (auto* b = BmDbBlockTableRecord::cast(&from)) {
      auto& t = static_cast<BmDbBlockTableRecord&>(to);
      t.begin_ = b->begin_;
      t.end_ = b->end_;
      t.entities_ = b->entities_;
      t.layout_ = b->layout_;
    }
    return;
  }
  // Objects that are neither entities nor records end here. One that fits none of the three
  // classes, such as a placeholder, has only the common values copied.
  if (auto* table = BmDbSymbolTable::cast(&from)) static_cast<BmDbSymbolTable&>(to).records_ = table->records_;
  if (auto* d = BmDbDictionary::cast(&from)) static_cast<BmDbDictionary&>(to).entries_ = d->entries_;
  if (auto* l = BmDbLayout::cast(&from)) {
    auto& t = static_cast<BmDbLayout&>(to);
    t.name_ = l->name_;
    t.tabOrder_ = l->tabOrder_;
    t.block_ = l->block_;
  }
}

}  // namespace brimlo::db
