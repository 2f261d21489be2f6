// store.h - the in-memory store behind a drawing database: the file's bytes,
// every object by handle, and the order in which sections list them.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <deque>
#include <experimental/propagate_const>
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
#include "support/file_text.h"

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
  /// Before an object is erased without being opened (bmdbEraseObject):
  /// erasing changes nothing of it but its erased mark.
  virtual void before_erase(BmDbObject& object) { before_change(&object); }
  /// An object has joined the store.
  virtual void added(BmDbObject& object) = 0;
  /// The store's whole content was replaced (a file read into the database).
  virtual void replaced() = 0;
};

/// The file's structure, in file order, and the header values the host
/// models: what reading a file fills (Store::filling), and what the writer
/// and other readers see (Store::contents).
struct Contents {
  std::vector<Section> sections;
  std::vector<BmDbSymbolTable*> tables;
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
  /// Units the drawing's texts show distances and angles in.
  DrawingUnits units;

  LineStyle style;
  /// Entities a partial open kept as text; null when every entity loaded.
  /// Read through the const view, they are const too.
  std::experimental::propagate_const<std::unique_ptr<UnloadedEntities>> unloaded;
};

/// Hashes object pointers, const or not, so that a set of them answers for either.
struct ObjectPointerHash {
  using is_transparent = void;
  std::size_t operator()(const BmDbObject* o) const noexcept { return std::hash<const BmDbObject*>{}(o); }
};
using ObjectPointerSet = std::unordered_set<BmDbObject*, ObjectPointerHash, std::equal_to<>>;

class Store {
 public:
  explicit Store(BmDbDatabase* db) : db_(db) {}

  BmDbObject* find(std::uint64_t handle) const { return handle == 0 ? nullptr : by_handle_.find(handle); }
  /// Takes ownership; false when the handle is taken.
  bool adopt(BmDbObject* object, std::uint64_t handle);
  /// Adds a new object under the next free handle; it keeps generated text.
  void adopt_new(BmDbObject* object, std::uint64_t owner, std::string text);
  /// A new object from the store's own arena (read or copied from text); adopt() registers it.
  template <class T>
  T* make() {
    return object_arena_.make<T>();
  }
  /// The next free handle, from next_handle up. Past the largest handle the
  /// count starts again at 1; handles that are taken (by an object or an
  /// entity a partial open left out) are skipped, and 0 is never given.
  std::uint64_t new_handle();
  /// The handle new_handle() gives next, as the header's seed names it.
  std::uint64_t handle_seed() const;
  /// Where new_handle() looks first (0: past the largest handle).
  std::uint64_t next_handle() const { return next_handle_; }
  bool handle_taken(std::uint64_t handle) const;
  /// Keeps text for the life of the store (generated and cloned objects).
  std::string_view keep(std::string text);
  const std::wstring* intern(std::wstring_view name);

  BmDbSymbolTableRecord* lookup(const BmDbSymbolTable* table, std::wstring_view name, bool erased_too = false) const;
  void index_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record);
  /// Builds a table's name index again from its records in order: a live
  /// record holds its name before an erased one, a later before an earlier.
  void index_again(BmDbSymbolTable* table);
  /// Appends a record that belongs to the store already to its table: in order, by name, in the count.
  void append_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record);
  /// Adds a new record, made from the template of its class, at the end of its table.
  void add_new_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record);
  /// Renames a record of that table; the table's name index follows.
  void rename_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record, std::wstring name);

  BmDbLayerTableRecord* layer_zero() const;
  BmDbLinetypeTableRecord* linetype_named(std::wstring_view name) const;
  /// The plot-style placeholder of that name, added when absent.
  std::uint64_t plot_style_handle(std::wstring_view name, bool add);
  std::wstring plot_style_name(std::uint64_t handle) const;
  bool is_layout_block(const BmDbBlockTableRecord* block) const;
  /// Model space and the active paper space keep their entities in ENTITIES.
  bool entities_in_entities_section(const BmDbBlockTableRecord* block) const;

  /// The database the store serves.
  BmDbDatabase* database() const { return db_; }

  // Reading a file.
  /// Keeps the file's text (UTF-8), which object spans point into.
  std::string_view take_text(io::FileText text);
  /// The file's text.
  std::string_view text() const { return bytes_.view(); }
  /// Room in the handle map for about that many objects.
  void reserve_handles(std::size_t count) { by_handle_.reserve(count); }
  /// Where new_handle() starts once the file's objects are read (0: past the largest).
  void start_handles_at(std::uint64_t handle) {
    assert(!loaded_);
    next_handle_ = handle;
  }
  /// The structure and header values, while the reader fills a store that
  /// has not loaded yet.
  Contents& filling() {
    assert(!loaded_);
    return contents_;
  }
  /// Reading ends: from now on the contents change only through the store's
  /// operations. Pristine when parsing the text again gives this same content.
  void loaded(bool pristine) {
    loaded_ = true;
    pristine_ = pristine;
  }
  /// Succeeds the store a database had: its observers move here and hear that the content was replaced.
  void succeed(Store& old);

  /// The structure and header values, for the writer and other readers.
  const Contents& contents() const { return contents_; }
  /// Nothing has changed since the text was parsed, and parsing it again
  /// gives this same content.
  bool pristine() const { return pristine_; }
  /// The content is about to be made consistent for writing: it is no longer as read.
  void mark_changed() { pristine_ = false; }

  /// Appends an object of the store to the OBJECTS section.
  void append_object(BmDbObject* object) { contents_.objects.push_back(object); }
  /// Changes of the drawing's own settings; the observers hear of each first.
  void set_current_layer(BmDbLayerTableRecord* layer);
  using Units = DrawingUnits;
  void set_units(const Units& units);
  void use_app(std::wstring folded) { xdata_apps_.insert(std::move(folded)); }
  /// Folded names of applications used by extended data.
  const std::unordered_set<std::wstring>& xdata_apps() const { return xdata_apps_; }
  const std::wstring& filename() const { return filename_; }
  void set_filename(std::wstring name) { filename_ = std::move(name); }

  // Undo.
  /// Objects an undo group added exist no more: out of the handle map, the
  /// implied records and the OBJECTS section; their ids open as erased.
  void take_back(const std::vector<BmDbObject*>& added);
  /// Puts an object back in the state kept of it, under that state's handle.
  void put_back(BmDbObject& object, const BmDbObject& state, bool implied);
  /// The drawing's own settings as an undo group found them.
  void put_back_settings(BmDbLayerTableRecord* clayer, const Units& units, std::uint64_t next_handle,
                         std::unordered_set<std::wstring> apps);

  /// Calls f(BmDbObject&) for every object of the store, made here or added.
  template <class F>
  void for_each_object(F&& f) const {
    object_arena_.for_each(f);
    for (const auto& o : owned_) f(*o);
  }

  /// Records that entities implied (a layer missing from its table): in the
  /// database, written once changed.
  bool implied(const BmDbObject* object) const { return !implicit_.empty() && implicit_.count(object) > 0; }
  const ObjectPointerSet& implied_records() const { return implicit_; }
  /// The reader adds a record only entities imply.
  void imply(BmDbObject* record) {
    assert(!loaded_);
    implicit_.insert(record);
  }
  /// Makes an implied record one of the file, with a handle of its own.
  void materialize(BmDbObject* record);

  /// Whether some object is open (for reading or writing).
  bool any_open() const { return open_objects_ > 0; }
  /// An object was opened (+1) or closed (-1).
  void count_opening(int delta) { open_objects_ += static_cast<std::size_t>(delta); }

  /// What the open undo group may have left as it found it.
  GroupCheck& group_check() { return group_check_; }

  void add_observer(ChangeObserver* observer) { observers_.push_back(observer); }
  void remove_observer(ChangeObserver* observer) { std::erase(observers_, observer); }
  /// Before a change of the object (null: of the drawing's settings): the observers hear of it.
  void will_change(BmDbObject* object);
  /// Before the object is erased without being opened: nothing but its erased mark changes.
  void will_erase(BmDbObject& object);
  /// After an object joined the store.
  void note_added(BmDbObject& object);

 private:
  BmDbDatabase* db_;
  io::FileText bytes_;
  bool pristine_ = false;
  bool loaded_ = false;
  GroupCheck group_check_;
  std::deque<std::string> arena_;
  std::deque<std::wstring> names_;
  std::unordered_map<std::wstring, const std::wstring*> name_index_;
  /// Objects the store made itself (the reader's); those made elsewhere and added are owned.
  ObjectArena object_arena_;
  std::vector<std::unique_ptr<BmDbObject>> owned_;
  HandleMap by_handle_;
  std::uint64_t next_handle_ = 1;  ///< where new_handle() looks first; 0 once past the largest
  std::unordered_map<const BmDbSymbolTable*, NameIndex> table_index_;
  Contents contents_;
  std::wstring filename_;
  std::unordered_set<std::wstring> xdata_apps_;
  ObjectPointerSet implicit_;
  /// Objects open for reading or writing.
  std::size_t open_objects_ = 0;
  std::vector<ChangeObserver*> observers_;
};

/// The store behind a database.
Store& store_of(const BmDbDatabase& db);

}  // namespace brimlo::db
