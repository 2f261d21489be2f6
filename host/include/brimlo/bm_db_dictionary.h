// bm_db_dictionary.h - dictionaries, layouts and plot-style name placeholders.
#pragma once

#include <string>
#include <vector>

#include "brimlo/bm_db_object.h"

class BmDbDictionaryIterator;

/// Named entries pointing to objects, in insertion order; names are
/// compared ignoring letter case.
class BmDbDictionary : public BmDbObject {
  BMRX_DECLARE_MEMBERS(BmDbDictionary)

 public:
  std::uint32_t numEntries() const;
  Brim::ErrorStatus getAt(const wchar_t* name, BmDbObjectId& id) const;
  bool has(const wchar_t* name) const;
  /// Adds (or repoints) an entry; an object not yet in the database is added
  /// to it, owned by this dictionary, and stays open for its creator.
  Brim::ErrorStatus setAt(const wchar_t* name, BmDbObject* object, BmDbObjectId& id);
  Brim::ErrorStatus remove(const wchar_t* name);
  /// Iterates over the entries; the caller deletes it.
  BmDbDictionaryIterator* newIterator() const;

 protected:
  friend class BmDbDictionaryIterator;
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  struct Entry {
    std::wstring name;
    std::uint64_t handle;
    int code;  ///< 350 soft or 360 hard owner
  };
  static constexpr std::uint32_t kChangedEntries = 1u << 8;
  std::vector<Entry> entries_;
};

class BmDbDictionaryWithDefault : public BmDbDictionary { BMRX_DECLARE_MEMBERS(BmDbDictionaryWithDefault) };

class BmDbDictionaryIterator {
 public:
  std::wstring name() const;
  BmDbObjectId objectId() const;
  template <class T>
  Brim::ErrorStatus getObject(T*& object, BmDb::OpenMode mode) const {
    return bmdbOpenObject(object, objectId(), mode);
  }
  bool done() const;
  bool next();

 private:
  friend class BmDbDictionary;
  explicit BmDbDictionaryIterator(const BmDbDictionary* dict);
  void skip();
  const BmDbDictionary* dict_;
  std::size_t index_ = 0;
};

class BmDbLayout : public BmDbObject {
  BMRX_DECLARE_MEMBERS(BmDbLayout)

 public:
  const std::wstring& getLayoutName() const { return name_; }
  BmDbObjectId getBlockTableRecordId() const;
  int getTabOrder() const { return tabOrder_; }

 protected:
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  std::wstring name_;
  int tabOrder_ = 0;
  std::uint64_t block_ = 0;
};

/// A plot-style name: an entry of the plot-style name dictionary.
class BmDbPlaceHolder : public BmDbObject { BMRX_DECLARE_MEMBERS(BmDbPlaceHolder) };
