// bm_db_symbol_table.h - symbol tables (layer, linetype, text style,
// registered application, block and the others of a drawing) and their iterators.
#pragma once

#include <vector>

#include "brimlo/bm_db_object.h"

class BmDbSymbolTableRecord;
class BmDbSymbolTableIterator;

/// A table of named records. Names are looked up ignoring letter case;
/// erased records stay in the table (and in its order) until saved.
class BmDbSymbolTable : public BmDbObject {
  BMRX_DECLARE_MEMBERS(BmDbSymbolTable)

 public:
  /// The id of the record of that name; erased records only with getErased.
  Brim::ErrorStatus getIdAt(const wchar_t* name, BmDbObjectId& id, bool getErased = false) const;
  Brim::ErrorStatus getAt(const wchar_t* name, BmDbObjectId& id, bool getErased = false) const {
    return getIdAt(name, id, getErased);
  }
  bool has(const wchar_t* name) const;
  /// Adds a new named record (the table open for writing). The record then
  /// belongs to the database and stays open for writing for its creator.
  Brim::ErrorStatus add(BmDbSymbolTableRecord* record);
  Brim::ErrorStatus add(BmDbObjectId& id, BmDbSymbolTableRecord* record);
  /// An iterator from the first (or last) record; the caller deletes it.
  Brim::ErrorStatus newIterator(BmDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

 protected:
  /// The record class this table holds.
  virtual const BmRxClass* recordClass() const;
  friend class BmDbSymbolTableIterator;
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  std::vector<BmDbSymbolTableRecord*> records_;
};

class BmDbSymbolTableIterator {
 public:
  ~BmDbSymbolTableIterator() = default;
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Brim::ErrorStatus getRecordId(BmDbObjectId& id) const;
  template <class T>
  Brim::ErrorStatus getRecord(T*& record, BmDb::OpenMode mode, bool openErased = false) const {
    BmDbObjectId id;
    Brim::ErrorStatus status = getRecordId(id);
    if (status != Brim::eOk) { record = nullptr; return status; }
    return bmdbOpenObject(record, id, mode, openErased);
  }
  Brim::ErrorStatus seek(BmDbObjectId id);

 private:
  friend class BmDbSymbolTable;
  explicit BmDbSymbolTableIterator(const BmDbSymbolTable* table) : table_(table) {}
  void skip(bool forward);
  const BmDbSymbolTable* table_;
  long index_ = 0;
};

#define BM_DB_DECLARE_TABLE(Table)                                                                 \
  class Table : public BmDbSymbolTable {                                                           \
    BMRX_DECLARE_MEMBERS(Table)                                                                    \
   protected:                                                                                      \
    const BmRxClass* recordClass() const override;                                                 \
  };

BM_DB_DECLARE_TABLE(BmDbLayerTable)
BM_DB_DECLARE_TABLE(BmDbLinetypeTable)
BM_DB_DECLARE_TABLE(BmDbTextStyleTable)
BM_DB_DECLARE_TABLE(BmDbRegAppTable)
BM_DB_DECLARE_TABLE(BmDbBlockTable)
BM_DB_DECLARE_TABLE(BmDbViewportTable)
BM_DB_DECLARE_TABLE(BmDbViewTable)
BM_DB_DECLARE_TABLE(BmDbUCSTable)
BM_DB_DECLARE_TABLE(BmDbDimStyleTable)
