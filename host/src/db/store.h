// store.h - the in-memory store behind a drawing database: the file's bytes,
// every object by handle, and the order in which sections list them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db/units.h"
#include "db/group_check.h"
#include "db/handle_map.h"
#include "db/line_style.h"
#include "db/object_arena.h"
#include "db/unloaded.h"

namespace brimlo::db {

/// One item of extended data as it stands in a file: group code and text.
struct XdataItem {
  int code;
  std::string value;
};

/// Set on a table whose number of records changed.
inline constexpr std::uint32_t kChangedTableCount = 1u << 8;

enum class SectionKind { kHeader, kClasses, kTables, kBlocks, kEntities, kObjects, kRaw };

struct Section {
  SectionKind kind;
  std::string_view raw;  ///< whole section text, for sections kept as read
};

/// Case-insensitive index of a table's records by name.
using NameIndex = std::unordered_map<std::wstring, BmDbSymbolTableRecord*>;

/// Hears of every change of the store before it is made (the undo journal).
class ChangeObserver {
 public:
  virtual ~ChangeObserver() = default;
  /// Before an object changes (a write opening, or a change the store makes
  /// itself); null before a change of the drawing's own settings.
  virtual void before_change(BmDbObject* object) = 0;
  /// An object has joined the store.
  virtual void added(BmDbObject& object) = 0;
  /// The store's whole content was replaced (a file read into the database).
  virtual void replaced() = 0;
};

class Store {
 public:
  explicit Store(BmDbDatabase* db) : db(db) {}

  BmDbObject* find(std::uint64_t handle) const { return handle == 0 ? nullptr : by_handle.find(handle); }
  /// Takes ownership; false when the handle is taken.
  bool adopt(BmDbObject* object, std::uint64_t handle);
  /// Adds a new object under the next free handle; it keeps generated text.
  void adopt_new(BmDbObject* object, std::uint64_t owner, std::string text);
  /// The next free handle, from next_handle up. Past the largest handle the
  /// count starts again at 1; handles that are taken (by an object or an
  /// entity a partial open left out) are skipped, and 0 is never given.
  std::uint64_t new_handle();
  /// The handle new_handle() gives next, as the header's seed names it.
  std::uint64_t handle_seed() const;
  bool handle_taken(std::uint64_t handle) const;
  /// Keeps text for the life of the store (generated and cloned objects).
  std::string_view keep(std::string text);
  const std::wstring* intern(std::wstring_view name);

  BmDbSymbolTableRecord* lookup(const BmDbSymbolTable* table, std::wstring_view name, bool erased_too = false) const;
  void index_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record);
  /// Appends a record that belongs to the store already to its table: in order, by name, in the count.
  void append_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record);
  /// Adds a new record, made from the template of its class, at the end of its table.
  void add_new_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record);
  void rename_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record, const std::wstring& old_name);

  BmDbLayerTableRecord* layer_zero() const;
  BmDbLinetypeTableRecord* linetype_named(std::wstring_view name) const;
  /// The plot-style placeholder of that name, added when absent.
  std::uint64_t plot_style_handle(std::wstring_view name, bool add);
  std::wstring plot_style_name(std::uint64_t handle) const;
  bool is_layout_block(const BmDbBlockTableRecord* block) const;
  /// Model space and the active paper space keep their entities in ENTITIES.
  bool entities_in_entities_section(const BmDbBlockTableRecord* block) const;

  BmDbDatabase* db;
  std::string bytes;  ///< the file's text (UTF-8); object spans point into it
  /// Nothing has changed since bytes were parsed, and parsing them again
  /// gives this same content.
  bool pristine = false;
  /// What the open undo group may have left as it found it.
  GroupCheck group_check;
  std::deque<std::string> arena;
  std::deque<std::wstring> names;
  std::unordered_map<std::wstring, const std::wstring*> name_index;
  /// Objects the store made itself (the reader's); those made elsewhere and added are owned.
  ObjectArena object_arena;
  std::vector<std::unique_ptr<BmDbObject>> owned;
  /// Calls f(BmDbObject&) for every object of the store, made here or added.
  template <class F>
  void for_each_object(F&& f) const {
    object_arena.for_each(f);
    for (const auto& o : owned) f(*o);
  }
  HandleMap by_handle;
  std::uint64_t next_handle = 1;  ///< where new_handle() looks first; 0 once past the largest

  // The file's structure, in file order.
  std::vector<Section> sections;
  std::vector<BmDbSymbolTable*> tables;
  std::unordered_map<const BmDbSymbolTable*, NameIndex> table_index;
  std::vector<BmDbBlockTableRecord*> blocks;  ///< BLOCKS section order
  std::vector<BmDbEntity*> entities;          ///< top-level entities of the ENTITIES section
  std::vector<BmDbObject*> objects;           ///< OBJECTS section order
  BmDbDictionary* root = nullptr;

  BmDbLayerTable* layer_table = nullptr;
  BmDbLinetypeTable* linetype_table = nullptr;
  BmDbTextStyleTable* style_table = nullptr;
  BmDbRegAppTable* regapp_table = nullptr;
  BmDbBlockTable* block_table = nullptr;

  // Header variables the host models.
  std::string release = "AC1032";
  std::string codepage = "ANSI_1252";
  std::uint64_t file_handseed = 0;
  BmDbLayerTableRecord* clayer = nullptr;
  std::wstring celtype = L"ByLayer";
  bool color_dependent = true;  ///< $PSTYLEMODE 1
  /// Units the drawing's texts show distances and angles in (read only).
  using Units = DrawingUnits;
  Units units;

  LineStyle style;
  std::wstring filename;
  std::unordered_set<std::wstring> xdata_apps;  ///< folded names of applications used by extended data
  void use_app(std::wstring folded) { xdata_apps.insert(std::move(folded)); }
  /// Records that entities implied (a layer missing from its table): in the
  /// database, written once changed.
  std::unordered_set<const BmDbObject*> implicit;
  /// Entities a partial open kept as text; null when every entity loaded.
  std::unique_ptr<UnloadedEntities> unloaded;
  /// Makes an implied record one of the file, with a handle of its own.
  void materialize(BmDbObject* record);
  /// Whether some object is open (for reading or writing).
  bool any_open() const { return open_objects > 0; }
  /// Objects open for reading or writing.
  std::size_t open_objects = 0;

  void add_observer(ChangeObserver* observer) { observers.push_back(observer); }
  void remove_observer(ChangeObserver* observer) { std::erase(observers, observer); }
  /// Before a change of the object (null: of the drawing's settings): the observers hear of it.
  void will_change(BmDbObject* object);
  /// After an object joined the store.
  void note_added(BmDbObject& object);
  std::vector<ChangeObserver*> observers;
};

/// The store behind a database.
Store& store_of(const BmDbDatabase& db);

}  // namespace brimlo::db
