// symbol_table.cpp - named tables, adding records and iterating over them.
#include "brimlo/bm_db_symbol_table.h"

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "db/access.h"
#include "db/cursor.h"
#include "db/format.h"
#include "db/store.h"

// Gives each table class its runtime class and the record class it accepts, then builds name
// lookup, adding and iteration on top of the store. Lookups and additions go through the store
// found from the table's database, so a table outside a database answers eNotInDatabase. Iterators
// walk the table's own record list by index, through the cursor functions, and do not go by name.
BMRX_DEFINE_MEMBERS(BmDbSymbolTable, BmDbObject)

#define BM_DB_DEFINE_TABLE(Table, Record)                                                          \
  BMRX_DEFINE_MEMBERS(Table, BmDbSymbolTable)                                                      \
  const BmRxClass* Table::recordClass() const { return Record::desc(); }

BM_DB_DEFINE_TABLE(BmDbLayerTable, BmDbLayerTableRecord)
BM_DB_DEFINE_TABLE(BmDbLinetypeTable, BmDbLinetypeTableRecord)
BM_DB_DEFINE_TABLE(BmDbTextStyleTable, BmDbTextStyleTableRecord)
BM_DB_DEFINE_TABLE(BmDbRegAppTable, BmDbRegAppTableRecord)
BM_DB_DEFINE_TABLE(BmDbBlockTable, BmDbBlockTableRecord)
BM_DB_DEFINE_TABLE(BmDbViewportTable, BmDbViewportTableRecord)
BM_DB_DEFINE_TABLE(BmDbViewTable, BmDbViewTableRecord)
BM_DB_DEFINE_TABLE(BmDbUCSTable, BmDbUCSTableRecord)
BM_DB_DEFINE_TABLE(BmDbDimStyleTable, BmDbDimStyleTableRecord)

using brimlo::db::Access;

// The macro's overrides narrow this, and through it the class test in add(); a table without an
// override takes any symbol table record.
const BmRxClass* BmDbSymbolTable::recordClass() const { return BmDbSymbolTableRecord::desc(); }

// The id is reset first, so a failed lookup never leaves the caller's old id in place.
Brim::ErrorStatus BmDbSymbolTable::getIdAt(const wchar_t* name, BmDbObjectId& id, bool getErased) const {
  id = BmDbObjectId();
  if (!name) return Brim::eInvalidInput;
  if (!db_) return Brim::eNotInDatabase;
  BmDbSymbolTableRecord* r = brimlo::db::store_of(*db_).lookup(this, name, getErased);
  if (!r) return Brim::eKeyNotFound;
  id = r->objectId();
  return Brim::eOk;
}

// Every failure of getIdAt() counts as absent, a null name or a table outside a database included.
bool BmDbSymbolTable::has(const wchar_t* name) const {
  BmDbObjectId id;
  return getIdAt(name, id) == Brim::eOk;
}

Brim::ErrorStatus BmDbSymbolTable::add(BmDbSymbolTableRecord* record) {
  BmDbObjectId id;
  return add(id, record);
}

// All checks come before the first change, so a refused record has not been handed to the store.
Brim::ErrorStatus BmDbSymbolTable::add(BmDbObjectId& id, BmDbSymbolTableRecord* record) {
  id = BmDbObjectId();
  if (!record) return Brim::eNullObjectPointer;
  if (!db_) return Brim::eNotInDatabase;
  if (!writer_) return Brim::eNotOpenForWrite;
  if (record->database()) return Brim::eAlreadyInDb;
  if (!record->isKindOf(recordClass())) return Brim::eNotThatKindOfClass;
  // New records start from a template; blocks and the unmodelled tables have none.
  if (brimlo::db::format().record_template(*record).empty()) return Brim::eNotImplementedYet;
  if (record->name().empty()) return Brim::eInvalidSymbolTableName;
  brimlo::db::Store& store = brimlo::db::store_of(*db_);
  // lookup() leaves erased records out by default, so a name that only an erased record bears can
  // be used again.
  if (store.lookup(this, record->name())) return Brim::eDuplicateKey;
  store.add_new_record(this, record);
  Access::open_for_write(*record);
  // Read only after add_new_record(), since the record has no place in the database before that.
  id = record->objectId();
  return Brim::eOk;
}

Brim::ErrorStatus BmDbSymbolTable::newIterator(BmDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
  // The caller owns the iterator, which reads the table's records in place and so must not outlive
  // the table.
  iterator = new BmDbSymbolTableIterator(this);
  iterator->start(atBeginning, skipDeleted);
  return Brim::eOk;
}

void BmDbSymbolTableIterator::skip(bool forward) { brimlo::db::cursor_skip(table_->records_, index_, forward); }

void BmDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  brimlo::db::cursor_start(table_->records_, index_, atBeginning, skipDeleted);
}

bool BmDbSymbolTableIterator::done() const { return brimlo::db::cursor_done(table_->records_, index_); }

void BmDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  brimlo::db::cursor_step(table_->records_, index_, forward, skipDeleted);
}

Brim::ErrorStatus BmDbSymbolTableIterator::getRecordId(BmDbObjectId& id) const {
  if (done()) {
    id = BmDbObjectId();
    return Brim::eIteratorDone;
  }
  id = table_->records_[index_]->objectId();
  return Brim::eOk;
}

// Compares object pointers in a linear pass, so erased records are found too. The position moves
// only on a match; a failed seek leaves the iterator where it was.
Brim::ErrorStatus BmDbSymbolTableIterator::seek(BmDbObjectId id) {
  const auto& records = table_->records_;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i] == Access::object(id)) {
      index_ = static_cast<long>(i);
      return Brim::eOk;
    }
  return Brim::eInvalidInput;
}
