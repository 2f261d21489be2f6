// change_set.cpp - keeping and putting back what one undo group changed.
#include "db/change_set.h"

#include <algorithm>

#include "brimlo/bm_db_entity.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "db/access.h"
#include "db/object_state.h"
#include "db/store.h"
#include "support/text.h"

namespace brimlo::db {

// Keeps what one undo group needs to put a store back as it was. Construction copies the drawing's
// settings; note, note_erase and note_added then file objects into separate lists, and marks on
// the objects themselves stop a second note from overwriting the first. seal clears those marks.
// undo seals first, takes back the added objects, restores kept states, revives erased objects,
// indexes the affected tables again, reloads the entities kept as text, and ends with the
// settings.
ChangeSet::ChangeSet(const Store& store)
    : clayer_(store.contents().clayer), units_(store.contents().units), next_handle_(store.next_handle()), apps_(store.xdata_apps()) {
  // An estimate: a name of 4 characters counts 40 bytes where wchar_t has 2 bytes (4 * 2 + 32).
  for (const std::wstring& app : apps_) bytes_ += app.size() * sizeof(wchar_t) + 32;
}

// A group still open clears its marks here, so the objects it noted must still be alive.
ChangeSet::~ChangeSet() { seal(); }

void ChangeSet::note(const Store& store, BmDbObject& object) {
  if (Access::journaled(object)) return;
  Access::set_journaled(object, true);
  // Erased since the group noted it live, and nothing else: the state the
  // group found is the present one, live.
  const bool erased = object.isErased() && !Access::erase_noted(object);
  auto* entity = BmDbEntity::cast(&object);
  // Most changes are of entities as they were read (a translation moves a
  // million): their text keeps all but the layer.
  if (entity && Access::changed(object) == 0 && !Access::xdata(object)) {
    static_assert(alignof(BmDbEntity) > 1);
    // An erased entity at 0x1000 is kept as 0x1001; entity() masks the bit off again.
    as_read_.push_back({reinterpret_cast<std::uintptr_t>(entity) | (erased ? 1u : 0u), Access::layer(*entity)});
    bytes_ += sizeof(AsRead);
    return;
  }
  bool implicit = store.implied(&object);
  std::unique_ptr<BmDbObject> state = copy_of_state(object);
  // Set apart from the copy, since an object noted by note_erase may be erased by now although the
  // group found it live.
  Access::set_erased(*state, erased);
  kept_.push_back({&object, std::move(state), implicit});
  bytes_ += sizeof(Kept) + state_bytes(object);
}

void ChangeSet::note_erase(const Store& store, BmDbObject& object) {
  if (Access::journaled(object) || Access::erase_noted(object)) return;
  // undo makes all of erased_live_ live again, so an object that was already erased must go
  // through note, which records it as erased.
  if (object.isErased()) return note(store, object);
  Access::set_erase_noted(object, true);
  erased_live_.push_back(&object);
  bytes_ += sizeof(BmDbObject*);
}

void ChangeSet::note_added(BmDbObject& object) {
  added_.push_back(&object);
  bytes_ += sizeof(BmDbObject*);
}

void ChangeSet::seal() {
  // undo and the destructor both come here. A second pass would clear marks that a later group has
  // since set on the same objects.
  if (sealed_) return;
  sealed_ = true;
  for (const AsRead& a : as_read_) Access::set_journaled(*a.entity(), false);
  for (const Kept& k : kept_) Access::set_journaled(*k.object, false);
  for (BmDbObject* o : erased_live_) Access::set_erase_noted(*o, false);
}

void ChangeSet::undo(Store& store, const Reload& reload) {
  seal();
  // An object both added and changed by the group sits in two lists; the set keeps the next two
  // loops from bringing it back.
  std::unordered_set<const BmDbObject*> added(added_.begin(), added_.end());
  store.take_back(added_);

  std::vector<BmDbSymbolTable*> reindex;
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    BmDbObject& o = *it->object;
    if (added.count(&o)) continue;
    store.put_back(o, *it->state, it->implicit);
    if (auto* table = BmDbSymbolTable::cast(&o)) reindex.push_back(table);
    // The owner is read after put_back, so the table indexed again is the one the restored record
    // names.
    if (BmDbSymbolTableRecord::cast(&o))
      if (auto* table = BmDbSymbolTable::cast(store.find(Access::owner(o)))) reindex.push_back(table);
  }
  // Live again before the names are indexed: a live record holds its name.
  for (BmDbObject* o : erased_live_) {
    if (added.count(o)) continue;
    Access::set_erased(*o, false);
    if (BmDbSymbolTableRecord::cast(o))
      if (auto* table = BmDbSymbolTable::cast(store.find(Access::owner(*o)))) reindex.push_back(table);
  }
  // A hundred changed layers push their table a hundred times; it is indexed once.
  std::sort(reindex.begin(), reindex.end());
  reindex.erase(std::unique(reindex.begin(), reindex.end()), reindex.end());
  for (BmDbSymbolTable* table : reindex) store.index_again(table);

  for (const AsRead& a : as_read_) {
    BmDbEntity& entity = *a.entity();
    reload(store, entity);
    // The layer is set after the reload, so that the noted one wins over the text's. A change mark
    // of 0 is what let the entity into this list.
    Access::layer(entity) = a.layer;
    Access::changed(entity) = 0;
    Access::set_erased(entity, a.erased());
  }
  // apps_ is moved out, so a change set can be undone only once.
  store.put_back_settings(clayer_, units_, next_handle_, std::move(apps_));
}

}  // namespace brimlo::db
