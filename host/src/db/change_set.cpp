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

ChangeSet::ChangeSet(const Store& store)
    : clayer_(store.clayer), units_(store.units), next_handle_(store.next_handle), apps_(store.xdata_apps) {
  for (const std::wstring& app : apps_) bytes_ += app.size() * sizeof(wchar_t) + 32;
}

ChangeSet::~ChangeSet() { seal(); }

void ChangeSet::note(const Store& store, BmDbObject& object) {
  if (Access::journaled(object)) return;
  Access::set_journaled(object, true);
  auto* entity = BmDbEntity::cast(&object);
  // Most changes are of entities as they were read (a translation moves a
  // million): their text keeps all but the layer.
  if (entity && Access::changed(object) == 0 && !Access::xdata(object)) {
    static_assert(alignof(BmDbEntity) > 1);
    as_read_.push_back({reinterpret_cast<std::uintptr_t>(entity) | (object.isErased() ? 1u : 0u), Access::layer(*entity)});
    bytes_ += sizeof(AsRead);
    return;
  }
  bool implicit = store.implicit.count(&object) > 0;
  kept_.push_back({&object, copy_of_state(object), implicit});
  bytes_ += sizeof(Kept) + state_bytes(object);
}

void ChangeSet::note_added(BmDbObject& object) {
  added_.push_back(&object);
  bytes_ += sizeof(BmDbObject*);
}

void ChangeSet::seal() {
  if (sealed_) return;
  sealed_ = true;
  for (const AsRead& a : as_read_) Access::set_journaled(*a.entity(), false);
  for (const Kept& k : kept_) Access::set_journaled(*k.object, false);
}

namespace {

/// Builds a table's name index again from its records in order: a live
/// record holds its name before an erased one, a later before an earlier.
void index_again(Store& store, BmDbSymbolTable* table) {
  NameIndex& index = store.table_index[table];
  index.clear();
  for (BmDbSymbolTableRecord* r : Access::records(*table)) {
    auto [it, fresh] = index.try_emplace(text::folded(r->name()), r);
    if (!fresh && (it->second->isErased() || !r->isErased())) it->second = r;
  }
}

}  // namespace

void ChangeSet::undo(Store& store, const Reload& reload) {
  seal();
  std::unordered_set<const BmDbObject*> added(added_.begin(), added_.end());
  for (BmDbObject* o : added_) {
    std::uint64_t h = Access::handle(*o);
    if (store.find(h) == o) store.by_handle.erase(h);
    store.implicit.erase(o);
    Access::remove(*o);
  }
  if (!added.empty()) std::erase_if(store.objects, [&](const BmDbObject* o) { return added.count(o) > 0; });

  std::vector<BmDbSymbolTable*> reindex;
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    BmDbObject& o = *it->object;
    if (added.count(&o)) continue;
    // The handle map keys objects by their handles: the old one goes before the state changes.
    std::uint64_t was = Access::handle(o), now = Access::handle(*it->state);
    if (was != now && store.find(was) == &o) store.by_handle.erase(was);
    Access::copy_state(*it->state, o);
    if (was != now && now != 0 && !store.find(now)) store.by_handle.insert(&o);
    if (it->implicit) store.implicit.insert(&o);
    if (auto* table = BmDbSymbolTable::cast(&o)) reindex.push_back(table);
    if (BmDbSymbolTableRecord::cast(&o))
      if (auto* table = BmDbSymbolTable::cast(store.find(Access::owner(o)))) reindex.push_back(table);
  }
  std::sort(reindex.begin(), reindex.end());
  reindex.erase(std::unique(reindex.begin(), reindex.end()), reindex.end());
  for (BmDbSymbolTable* table : reindex) index_again(store, table);

  for (const AsRead& a : as_read_) {
    BmDbEntity& entity = *a.entity();
    reload(store, entity);
    Access::layer(entity) = a.layer;
    Access::changed(entity) = 0;
    Access::set_erased(entity, a.erased());
  }
  store.clayer = const_cast<BmDbLayerTableRecord*>(clayer_);
  store.next_handle = next_handle_;
  store.units = units_;
  store.xdata_apps = std::move(apps_);
  store.pristine = false;
}

}  // namespace brimlo::db
