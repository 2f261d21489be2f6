// utility.h - editor utilities the whole module uses: the internal-error
// check, system variables as text or integer, the echo and undo bracket of a
// scripted operation, the scoped holder of opened drawing objects and the
// walk over a drawing's layers.
#pragma once

#include <memory>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_object.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "brimlo/brim_status.h"

/// Reports a status that must not fail through the host's fatal-error report.
void CheckStatus(Brim::ErrorStatus es);

/// The value of a system variable as text, in a module buffer that stays
/// valid until the next call; "" when it cannot be read.
const wchar_t* GetSysVarText(const wchar_t* name);

/// The value of a numeric system variable; the fallback when it cannot be
/// read or is not numeric.
int GetIntSysVar(const wchar_t* name, int fallback);

/// Suppresses command echo and groups the changes of a scripted operation
/// into one undo step; the destructor ends both, on every way out.
class CUndoEchoGuard {
 public:
  CUndoEchoGuard() = default;
  ~CUndoEchoGuard() { End(); }
  CUndoEchoGuard(const CUndoEchoGuard&) = delete;
  CUndoEchoGuard& operator=(const CUndoEchoGuard&) = delete;

  void Begin();
  /// Ends the bracket; later calls do nothing.
  void End();

 private:
  int m_savedEcho = 0;
  int m_undoBegun = 0;
  bool m_begun = false;
};

/// An iterator over a symbol table from its first record, skipping erased
/// ones; null when the table gives none.
inline std::unique_ptr<BmDbSymbolTableIterator> NewRecordIterator(const BmDbSymbolTable* table) {
  BmDbSymbolTableIterator* iterator = nullptr;
  if (table->newIterator(iterator, true, true) != Brim::eOk) return nullptr;
  return std::unique_ptr<BmDbSymbolTableIterator>(iterator);
}

/// Holds one opened drawing object: closes it when the holder ends, or
/// deletes it when it was never added to a database.
template <class T>
class CObjectHolder {
 public:
  CObjectHolder() = default;
  explicit CObjectHolder(T* object) : m_object(object) {}
  ~CObjectHolder() { Reset(); }
  CObjectHolder(const CObjectHolder&) = delete;
  CObjectHolder& operator=(const CObjectHolder&) = delete;

  /// The slot an open call fills; whatever was held is let go first.
  T*& Out() {
    Reset();
    return m_object;
  }
  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }

  /// Closes the held object now and reports the status of the close.
  Brim::ErrorStatus Close() {
    T* object = m_object;
    m_object = nullptr;
    if (!object) return Brim::eOk;
    if (object->objectId().isNull()) {
      delete object;
      return Brim::eOk;
    }
    return object->close();
  }
  /// Gives up the object without closing it (it was handed to its owner).
  T* Release() {
    T* object = m_object;
    m_object = nullptr;
    return object;
  }
  /// Lets the held object go quietly, as an ending holder does.
  void Reset() { (void)Close(); }

 private:
  T* m_object = nullptr;
};

/// Calls visit(layer) for each layer of the database, in table order, each
/// opened for reading while it runs; the walk ends at a layer that cannot be
/// opened. False when the layer table cannot be read.
template <class Visit>
bool ForEachLayer(BmDbDatabase* db, Visit visit) {
  CObjectHolder<BmDbLayerTable> table;
  if (!db || db->getSymbolTable(table.Out(), BmDb::kForRead) != Brim::eOk) return false;
  std::unique_ptr<BmDbSymbolTableIterator> iterator = NewRecordIterator(table.Get());
  for (; iterator && !iterator->done(); iterator->step()) {
    BmDbObjectId id;
    CObjectHolder<BmDbLayerTableRecord> layer;
    if (iterator->getRecordId(id) != Brim::eOk || bmdbOpenObject(layer.Out(), id, BmDb::kForRead) != Brim::eOk)
      break;
    visit(layer.Get());
    CheckStatus(layer.Close());
  }
  iterator.reset();
  CheckStatus(table.Close());
  return true;
}
