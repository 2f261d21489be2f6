// clone.cpp - copying symbol-table records from another drawing.
#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "db/access.h"
#include "db/store.h"
#include "db/format.h"
#include "support/text.h"

using brimlo::db::Access;
using brimlo::db::Store;

namespace {

/// The destination table that holds records of the source record's class.
BmDbSymbolTable* matching_table(const Store& dest, const BmDbSymbolTableRecord& record) {
  if (BmDbLayerTableRecord::cast(&record)) return dest.contents().layer_table;
  if (BmDbLinetypeTableRecord::cast(&record)) return dest.contents().linetype_table;
  if (BmDbTextStyleTableRecord::cast(&record)) return dest.contents().style_table;
  if (BmDbRegAppTableRecord::cast(&record)) return dest.contents().regapp_table;
  // Records of other classes, such as blocks, have no table here, and clone answers null for them.
  return nullptr;
}

// Copies one record and, by recursion, what it refers to: a layer brings its linetype, which
// brings its text styles. The mapping doubles as the memory of what is already done, so a linetype
// shared by ten layers is copied once.
class Cloner {
 public:
  Cloner(Store& dest, BmDbIdMapping& mapping) : dest_(dest), mapping_(mapping) {}

  /// The destination record for a source record: the one of the same name
  /// when there is one, else a copy. Null when it cannot be copied.
  BmDbSymbolTableRecord* clone(BmDbSymbolTableRecord& source);

 private:
  Store& dest_;
  BmDbIdMapping& mapping_;
};

BmDbSymbolTableRecord* Cloner::clone(BmDbSymbolTableRecord& source) {
  // Only the key is filled in; compute supplies the value when the source was mapped before, also
  // by an earlier call with the same mapping.
  BmDbIdPair known(source.objectId(), BmDbObjectId(), false);
  if (mapping_.compute(known)) return BmDbSymbolTableRecord::cast(Access::object(known.value()));
  BmDbSymbolTable* table = matching_table(dest_, source);
  if (!table) return nullptr;
  // A record of the same name stays as it is, and nothing the source refers to is brought along
  // for it. The pair's false says that it was not cloned.
  if (BmDbSymbolTableRecord* existing = dest_.lookup(table, source.name())) {
    mapping_.assign(BmDbIdPair(source.objectId(), existing->objectId(), false));
    return existing;
  }
  // copy_record reports a layer's linetype by name here, since the linetype may not exist in the
  // destination yet.
  std::optional<std::wstring> layer_linetype;
  auto* record = BmDbSymbolTableRecord::cast(
      brimlo::db::format().copy_record(Access::span(source), dest_, dest_.new_handle(), layer_linetype));
  if (!record) return nullptr;
  // The owner is the destination's table, and the identity mark records that it was set here.
  Access::owner(*record) = table->handle().value();
  Access::changed(*record) |= Access::kChangedIdentity;
  dest_.append_record(table, record);
  // Mapped before the references are followed, so that a later request for this source finds the
  // copy.
  mapping_.assign(BmDbIdPair(source.objectId(), record->objectId(), true));

  // What the record refers to comes along: text styles of a linetype, the linetype of a layer.
  Store& src = brimlo::db::store_of(*source.database());
  if (auto* lt = BmDbLinetypeTableRecord::cast(record)) {
    // Each h is still a handle of the source drawing: it is looked up in src, then overwritten
    // with the copy's handle. One that leads to no text style becomes 0.
    for (std::uint64_t& h : Access::styles(*lt)) {
      auto* style = BmDbTextStyleTableRecord::cast(src.find(h));
      BmDbSymbolTableRecord* copy = style ? clone(*style) : nullptr;
      h = copy ? copy->handle().value() : 0;
    }
    Access::changed(*lt) |= Access::kLinetypeStyles;
  }
  if (auto* layer = BmDbLayerTableRecord::cast(record)) {
    if (layer_linetype) {
      BmDbSymbolTableRecord* lt = src.linetype_named(*layer_linetype);
      // A linetype name the source cannot resolve falls back to the destination's Continuous.
      Access::linetype(*layer) = lt ? clone(*lt) : dest_.linetype_named(L"Continuous");
    }
    // A plot style handle means something only within its own drawing, so it travels as a name:
    // source handle to name, name to destination handle. Without a name it becomes 0.
    std::wstring style = src.plot_style_name(Access::plot_style(static_cast<BmDbLayerTableRecord&>(source)));
    Access::plot_style(*layer) = style.empty() ? 0 : dest_.plot_style_handle(style, true);
    Access::changed(*layer) |= Access::kLayerLinetype | Access::kLayerPlotStyle;
  }
  return record;
}

}  // namespace

// Works through the ids in order and stops at the first failure without taking anything back: if
// the third id is refused, the first two records stay copied and mapped. Only the modes that keep
// an existing record are accepted.
Brim::ErrorStatus BmDbDatabase::wblockCloneObjects(const BmDbObjectIdArray& ids, BmDbObjectId owner,
                                                   BmDbIdMapping& mapping, BmDb::DuplicateRecordCloning cloning,
                                                   bool) {
  auto* table = BmDbSymbolTable::cast(Access::object(owner));
  if (!table || table->database() != this) return Brim::eInvalidInput;
  if (cloning != BmDb::kDrcIgnore && cloning != BmDb::kDrcNotApplicable) return Brim::eNotImplementedYet;
  // Announced before the loop, ahead of the first append to the table.
  store_ptr_->will_change(table);
  Cloner cloner(*store_ptr_, mapping);
  for (const BmDbObjectId& id : ids) {
    auto* record = BmDbSymbolTableRecord::cast(Access::object(id));
    // Sources must belong to another drawing; a record of this one is refused.
    if (!record || !record->database() || record->database() == this) return Brim::eInvalidInput;
    // One call fills one table, so layers and linetypes cannot be mixed in ids. The linetypes that
    // layers refer to still reach their own table through clone.
    if (matching_table(*store_ptr_, *record) != table) return Brim::eInvalidInput;
    if (!cloner.clone(*record)) return Brim::eNotApplicable;
  }
  return Brim::eOk;
}
