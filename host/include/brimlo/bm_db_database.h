// bm_db_database.h - a drawing database: its tables, dictionaries and file I/O.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "brimlo/bm_db_enums.h"
#include "brimlo/bm_db_object_id.h"
#include "brimlo/bm_db_object_id_array.h"
#include "brimlo/brim_status.h"

class BmDbDictionary;
class BmDbLayerTable;
class BmDbLinetypeTable;
class BmDbTextStyleTable;
class BmDbRegAppTable;
class BmDbBlockTable;
class BmDbSymbolTable;

namespace brimlo::db {
class Access;
class Store;
}

/// Pairs of source and destination ids made by a copy between drawings.
class BmDbIdPair {
 public:
  BmDbIdPair() = default;
  BmDbIdPair(BmDbObjectId key, BmDbObjectId value, bool isCloned) : key_(key), value_(value), cloned_(isCloned) {}
  BmDbObjectId key() const { return key_; }
  BmDbObjectId value() const { return value_; }
  bool isCloned() const { return cloned_; }
  void setKey(BmDbObjectId key) { key_ = key; }

 private:
  BmDbObjectId key_, value_;
  bool cloned_ = false;
};

class BmDbIdMapping {
 public:
  void assign(const BmDbIdPair& pair);
  /// Fills the pair's value for its key; false when the key was not copied.
  bool compute(BmDbIdPair& pair) const;
  const std::vector<BmDbIdPair>& pairs() const { return pairs_; }

 private:
  std::vector<BmDbIdPair> pairs_;
};

/// A drawing. Built empty (no tables at all) or holding the default drawing
/// of a new file; filled from a DXF file by readDwgFile, written by saveAs.
class BmDbDatabase {
 public:
  explicit BmDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~BmDbDatabase();
  BmDbDatabase(const BmDbDatabase&) = delete;
  BmDbDatabase& operator=(const BmDbDatabase&) = delete;

  /// Reads a DXF file. On failure the database is left as it was and the
  /// status says what is wrong; lastReadError() adds where.
  Brim::ErrorStatus readDwgFile(const wchar_t* fileName, int openMode = BmDb::kForReadAndAllShare,
                                bool allowCPConversion = false, const wchar_t* password = nullptr);
  /// Reads a DXF file partially: of the entities of model space and of every
  /// layout, only those on the named layers load (a name compares ignoring
  /// case; one holding * or ? is a wildcard pattern). Tables, block
  /// definitions with all their entities, layouts, objects and the header
  /// read as usual. The entities left out are kept as the file's text and
  /// written back unchanged, in their place and order, by saveAs; block
  /// iterators do not show them, and the purge filter keeps what they use.
  /// A drawing of a release before 2000 is upgraded on reading and so reads
  /// in full (isPartiallyOpened() is then false).
  Brim::ErrorStatus readDwgFilePartial(const wchar_t* fileName, const std::vector<std::wstring>& layers);
  /// Writes the drawing as DXF of version 33 (the only one), atomically: a
  /// failed save leaves an existing file as it was.
  Brim::ErrorStatus saveAs(const wchar_t* fileName, bool bakAndRename = true,
                           int version = BmDb::kDHL_CURRENT, const void* security = nullptr);
  /// The path of the last file read or saved.
  const std::wstring& filename() const;
  /// Line and reason of the last failed read ("line 12: ...").
  const std::wstring& lastReadError() const;
  /// What the last successful read repaired or converted, one line per kind with its count.
  const std::vector<std::wstring>& lastReadRepairs() const;

  BmDbObjectId clayer() const;
  /// Refuses an erased or frozen layer, or an object that is no layer of this drawing.
  Brim::ErrorStatus setClayer(BmDbObjectId layerId);
  /// True: colour-dependent plot styles; false: named plot styles.
  bool plotStyleMode() const;
  /// True for a drawing read by readDwgFilePartial (and not read in full since).
  bool isPartiallyOpened() const;

  BmDbObjectId continuousLinetype() const;
  BmDbObjectId byLayerLinetype() const;
  BmDbObjectId byBlockLinetype() const;
  BmDbObjectId layerZero() const;
  BmDbObjectId layerTableId() const;
  BmDbObjectId linetypeTableId() const;
  BmDbObjectId textStyleTableId() const;
  BmDbObjectId regAppTableId() const;
  BmDbObjectId blockTableId() const;
  BmDbObjectId namedObjectsDictionaryId() const;
  BmDbObjectId layoutDictionaryId() const;
  BmDbObjectId plotStyleNameDictionaryId() const;
  BmDbObjectId modelSpaceId() const;

  Brim::ErrorStatus getLayoutDictionary(BmDbDictionary*& dict, BmDb::OpenMode mode);
  Brim::ErrorStatus getNamedObjectsDictionary(BmDbDictionary*& dict, BmDb::OpenMode mode);
  Brim::ErrorStatus getPlotStyleNameDictionary(BmDbDictionary*& dict, BmDb::OpenMode mode);
  Brim::ErrorStatus getSymbolTable(BmDbLayerTable*& table, BmDb::OpenMode mode);
  Brim::ErrorStatus getSymbolTable(BmDbLinetypeTable*& table, BmDb::OpenMode mode);
  Brim::ErrorStatus getSymbolTable(BmDbTextStyleTable*& table, BmDb::OpenMode mode);
  Brim::ErrorStatus getSymbolTable(BmDbRegAppTable*& table, BmDb::OpenMode mode);
  Brim::ErrorStatus getSymbolTable(BmDbBlockTable*& table, BmDb::OpenMode mode);

  /// The purge filter: removes from ids every id of an object that something
  /// still references, leaving those that can be erased without harm.
  /// A layer is kept by: being layer "0", the current layer or the
  /// definition-points layer; depending on an external reference; any entity
  /// (sub-entities and attributes included) of any block, layouts and block
  /// definitions alike, lying on it.
  /// A linetype is kept by: being BYLAYER, BYBLOCK or CONTINUOUS; depending on
  /// an external reference; a layer or an entity using it; the drawing's
  /// current entity linetype.
  /// A text style is kept by: being the standard style; depending on an
  /// external reference; a complex linetype whose dashes use it; an entity
  /// naming it.
  /// A block is kept by: being model space or a layout's; depending on an
  /// external reference; a block reference or dimension using it.
  /// In a partially opened drawing the entities left unloaded keep the
  /// layers, linetypes, text styles and blocks they name.
  /// Ids of other objects, of other drawings and erased ones stay as given.
  Brim::ErrorStatus purge(BmDbObjectIdArray& ids) const;

  /// Copies records of another drawing into this one, under the owner (a
  /// symbol table of this drawing), with what they refer to (the text styles
  /// of a complex linetype). With kDrcIgnore a record of the same name that
  /// is already here stays as it is and the source's maps to it.
  Brim::ErrorStatus wblockCloneObjects(const BmDbObjectIdArray& ids, BmDbObjectId owner, BmDbIdMapping& mapping,
                                       BmDb::DuplicateRecordCloning cloning, bool deferTranslation = false);


 private:
  friend class brimlo::db::Access;  // the host's own code reaches the store through it
  /// Reads the file in full, or partially with the layers to load.
  Brim::ErrorStatus read_file_(const wchar_t* fileName, const std::vector<std::wstring>* layers);

  void replace_store_(std::unique_ptr<brimlo::db::Store> fresh);

  std::unique_ptr<brimlo::db::Store> store_ptr_;
  std::vector<std::unique_ptr<brimlo::db::Store>> retired_;  ///< contents replaced by a read
  std::wstring lastError_;
  std::vector<std::wstring> lastRepairs_;
};

/// The host's application services: the working drawing.
class BmDbHostApplicationServices {
 public:
  BmDbDatabase* workingDatabase() const { return working_; }
  void setWorkingDatabase(BmDbDatabase* db) { working_ = db; }
  /// The product's key in the user's profile store (under HKEY_CURRENT_USER);
  /// profiles live under its "\Profiles" key.
  const wchar_t* getRegistryProductRootKey() const;

 private:
  BmDbDatabase* working_ = nullptr;
};

BmDbHostApplicationServices* bmdbHostApplicationServices();

/// Reserved names by kind; kinds 3 CONTINUOUS, 6 the definition-points
/// layer, 7 the default line weight, 9 the colour-dependent plot style.
const wchar_t* bmdbGetReservedString(BmDb::reservedStringEnumType kind, bool localized = true);
