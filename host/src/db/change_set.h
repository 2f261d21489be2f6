// change_set.h - what one undo group changed in a store: each object's
// state before its first change, the objects added, and the drawing's own
// settings as the group found them. Taking it back restores the objects in
// place, so that ids and object pointers stay valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db/units.h"

namespace brimlo::db {

class Store;

class ChangeSet {
 public:
  /// Reads an entity's modelled values again from its own text (the codec's
  /// loader): an entity unchanged since it was read is kept as its text.
  using Reload = std::function<void(Store&, BmDbEntity&)>;

  /// Starts at a group's first change, keeping the store's settings.
  explicit ChangeSet(const Store& store);
  ~ChangeSet();
  ChangeSet(const ChangeSet&) = delete;
  ChangeSet& operator=(const ChangeSet&) = delete;

  /// Before a change: keeps the object's state at its first change in the group.
  void note(const Store& store, BmDbObject& object);
  /// Before the object is erased without being opened: unless the group
  /// changed it already, only that it was live is kept.
  void note_erase(const Store& store, BmDbObject& object);
  void note_added(BmDbObject& object);
  /// Whether the group made objects (the handle seed moved past them).
  bool added_objects() const { return !added_.empty(); }
  /// About how many bytes the kept states hold.
  std::size_t bytes() const { return bytes_; }
  /// The group closed: its objects' next change belongs to another group.
  void seal();
  /// Puts the store back as the group found it; the objects the group added
  /// exist no more (their ids open as erased).
  void undo(Store& store, const Reload& reload);

 private:
  /// An entity unchanged since it was read: its text holds its values, but
  /// for where its layer stands and whether it was erased (the low bit of
  /// the entity's address, which objects' alignment leaves free). A
  /// translation keeps one for each entity it moves: two words each, in
  /// blocks, so that the list never moves to a larger copy.
  struct AsRead {
    std::uintptr_t entity_and_erased;
    BmDbLayerTableRecord* layer;
    BmDbEntity* entity() const { return reinterpret_cast<BmDbEntity*>(entity_and_erased & ~std::uintptr_t{1}); }
    bool erased() const { return entity_and_erased & 1; }
  };
  struct Kept {
    BmDbObject* object;
    std::unique_ptr<BmDbObject> state;
    bool implicit;  ///< a record only implied by entities
  };

  std::deque<AsRead> as_read_;
  /// Objects whose only change in the group (so far) is their erasing: a
  /// translation erases tens of thousands of layers, and a copy of each
  /// would cost far more than the erasing.
  std::vector<BmDbObject*> erased_live_;
  std::vector<Kept> kept_;
  std::vector<BmDbObject*> added_;
  BmDbLayerTableRecord* clayer_;
  DrawingUnits units_;
  std::uint64_t next_handle_;
  std::unordered_set<std::wstring> apps_;
  std::size_t bytes_ = 0;
  bool sealed_ = false;
};

}  // namespace brimlo::db
