// store.cpp - registering objects by handle and looking records up by name.
#include "db/store.h"

#include <algorithm>
#include <utility>

#include "db/access.h"
#include "db/format.h"
#include "support/text.h"

namespace brimlo::db {

// Keeps a drawing's objects findable by handle and its records findable by case-folded name, and
// tells observers about changes. New objects get an unused handle through adopt_new, which ends in
// adopt; adopt refuses zero or a handle already in the map and moves next_handle_ past the one it
// accepts. Methods that alter existing state call will_change before touching it, so observers
// still see the old state. The take_back and put_back methods restore earlier state and bypass
// that notification. Each table's name index must be updated together with its records and their
// names.
bool Store::adopt(BmDbObject* object, std::uint64_t handle) {
  if (handle == 0 || by_handle_.contains(handle)) return false;
  Access::handle(*object) = handle;
  by_handle_.insert(object);
  Access::db(*object) = db_;
  if (handle >= next_handle_) next_handle_ = handle + 1;
  return true;
}

bool Store::handle_taken(std::uint64_t handle) const {
  // Zero counts as taken because it means no handle. Handles of unloaded objects are also avoided,
  // so a new object cannot clash with one of them.
  return handle == 0 || by_handle_.contains(handle) || (contents_.unloaded && contents_.unloaded->holds(handle));
}

// A store holds far fewer objects than there are handles, so both searches end.
std::uint64_t Store::handle_seed() const {
  // Only looks and reserves nothing; new_handle does the reserving. If next_handle_ is 32 and both
  // 32 and 33 are taken, the result is 34 and new_handle moves next_handle_ to 35.
  std::uint64_t h = next_handle_;
  while (handle_taken(h)) ++h;
  return h;
}

std::uint64_t Store::new_handle() {
  std::uint64_t h = handle_seed();
  next_handle_ = h + 1;
  return h;
}

// Takes ownership of the object. It does not list the object in a table or in contents_.objects,
// which is left to the caller.
void Store::adopt_new(BmDbObject* object, std::uint64_t owner, std::string text) {
  owned_.emplace_back(object);
  adopt(object, new_handle());
  Access::owner(*object) = owner;
  Access::set_span(*object, keep(std::move(text)));
  Access::changed(*object) = ~0u;  // every modelled field is written from the object
  Access::added(*object);
  // Observers hear of the object last, when its handle, owner and text are in place.
  note_added(*object);
}

// Turns an implied record into a real one with a handle of its own. For a record that is not in
// implicit_ it does nothing, so repeated calls do no harm.
void Store::materialize(BmDbObject* record) {
  if (!implicit_.count(record)) return;
  BmDbObject* table = find(Access::owner(*record));
  // Both notifications come before the handle and the change bits are altered.
  will_change(record);
  if (table) will_change(table);
  implicit_.erase(record);
  adopt(record, new_handle());
  Access::changed(*record) = ~0u;
  if (table) Access::changed(*table) |= kChangedTableCount;
}

// Call it before the change, not after. The object is null when a drawing setting changes, so
// observers must accept null.
void Store::will_change(BmDbObject* object) {
  for (ChangeObserver* o : observers_) o->before_change(object);
  pristine_ = false;
  group_check_.note(object);
}

void Store::will_erase(BmDbObject& object) {
  for (ChangeObserver* o : observers_) o->before_erase(object);
  pristine_ = false;
  group_check_.note(&object);
}

void Store::set_current_layer(BmDbLayerTableRecord* layer) {
  // Setting the same layer again is no change: observers are not told and pristine_ stays as it
  // is.
  if (contents_.clayer == layer) return;
  will_change(nullptr);
  contents_.clayer = layer;
}

void Store::set_units(const Units& units) {
  if (contents_.units == units) return;
  will_change(nullptr);
  contents_.units = units;
}

// The returned view points into bytes_, so it is valid only while that text is kept. It must be
// called before loading is complete.
std::string_view Store::take_text(io::FileText text) {
  assert(!loaded_);
  bytes_ = std::move(text);
  return bytes_.view();
}

// Hands the observers over from the store this one replaces. They are told only after they belong
// to this store, and the old one can no longer notify them.
void Store::succeed(Store& old) {
  observers_ = std::move(old.observers_);
  old.observers_.clear();
  for (ChangeObserver* o : observers_) o->replaced();
}

void Store::take_back(const std::vector<BmDbObject*>& added) {
  if (added.empty()) return;
  // The set allows the object list to be cleaned in one pass at the end.
  std::unordered_set<const BmDbObject*> gone(added.begin(), added.end());
  for (BmDbObject* o : added) {
    std::uint64_t h = Access::handle(*o);
    // The handle may lead to a different object by now, whose entry must stay.
    if (find(h) == o) by_handle_.erase(h);
    implicit_.erase(o);
    Access::remove(*o);
  }
  std::erase_if(contents_.objects, [&](const BmDbObject* o) { return gone.count(o) > 0; });
}

void Store::put_back(BmDbObject& o, const BmDbObject& state, bool implied) {
  // The handle map keys objects by their handles: the old one goes before the state changes.
  std::uint64_t was = Access::handle(o), now = Access::handle(state);
  if (was != now && find(was) == &o) by_handle_.erase(was);
  // The map takes the key from the object itself, so the insertion below has to wait until the old
  // state is back. For a record that was implied, with handle 0, nothing is inserted and it
  // returns to implicit_, which reverses materialize.
  Access::copy_state(state, o);
  if (was != now && now != 0 && !find(now)) by_handle_.insert(&o);
  if (implied) implicit_.insert(&o);
}

void Store::put_back_settings(BmDbLayerTableRecord* clayer, const Units& units, std::uint64_t next_handle,
                              std::unordered_set<std::wstring> apps) {
  contents_.clayer = clayer;
  // May move backwards; handle_seed still skips handles in use.
  next_handle_ = next_handle;
  contents_.units = units;
  xdata_apps_ = std::move(apps);
  pristine_ = false;
}

void Store::note_added(BmDbObject& object) {
  for (ChangeObserver* o : observers_) o->added(object);
}

// The view points into the stored string, so arena_ must not move or drop its strings while spans
// refer to them.
std::string_view Store::keep(std::string text) {
  arena_.push_back(std::move(text));
  return arena_.back();
}

// Equal names give the same pointer. Case is not folded here, so "Wall" and "WALL" are stored
// separately.
const std::wstring* Store::intern(std::wstring_view name) {
  std::wstring key(name);
  auto it = name_index_.find(key);
  if (it != name_index_.end()) return it->second;
  names_.push_back(key);
  const std::wstring* stored = &names_.back();
  name_index_.emplace(std::move(key), stored);
  return stored;
}

// Returns null if the table has no index, the name is unknown, or the record is erased and
// erased_too is false.
BmDbSymbolTableRecord* Store::lookup(const BmDbSymbolTable* table, std::wstring_view name, bool erased_too) const {
  // The index holds the latest record of each name: adding a record of an erased one's name replaces it.
  auto t = table_index_.find(table);
  if (t == table_index_.end()) return nullptr;
  auto it = t->second.find(text::folded(name));
  if (it == t->second.end() || (!erased_too && it->second->isErased())) return nullptr;
  return it->second;
}

void Store::index_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record) {
  table_index_[table][text::folded(record->name())] = record;
}

// Rebuilds the index from the record list, for use when names or erased states changed without it.
void Store::index_again(BmDbSymbolTable* table) {
  NameIndex& index = table_index_[table];
  index.clear();
  for (BmDbSymbolTableRecord* r : Access::records(*table)) {
    auto [it, fresh] = index.try_emplace(text::folded(r->name()), r);
    // A later record of the same name wins unless it is erased and the one held is live. So erased
    // then live gives the live one, live then erased keeps the live one, and of two erased ones
    // the later is kept.
    if (!fresh && (it->second->isErased() || !r->isErased())) it->second = r;
  }
}

void Store::append_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record) {
  // Comes before the push so that observers see the table without the new record.
  will_change(table);
  Access::records(*table).push_back(record);
  index_record(table, record);
  Access::changed(*table) |= kChangedTableCount;
}

void Store::add_new_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record) {
  // Adopted first, so the record has its handle and owner by the time the table lists it.
  adopt_new(record, table->handle().value(), format().record_template(*record));
  append_record(table, record);
}

// Checks neither for duplicates nor marks the record changed; setName does both around this call.
void Store::rename_record(BmDbSymbolTable* table, BmDbSymbolTableRecord* record, std::wstring name) {
  const std::wstring old_name = std::exchange(Access::name(*record), std::move(name));
  auto& index = table_index_[table];
  auto it = index.find(text::folded(old_name));
  // The old name's entry may already belong to a newer record and must then stay.
  if (it != index.end() && it->second == record) {
    index.erase(it);
    // An erased record of the old name is then the latest of it.
    for (BmDbSymbolTableRecord* r : Access::records(*table))
      if (r != record && text::equal_ignoring_case(r->name(), old_name)) index_record(table, r);
  }
  index_record(table, record);
}

BmDbLayerTableRecord* Store::layer_zero() const {
  return contents_.layer_table ? static_cast<BmDbLayerTableRecord*>(lookup(contents_.layer_table, L"0")) : nullptr;
}

BmDbLinetypeTableRecord* Store::linetype_named(std::wstring_view name) const {
  return contents_.linetype_table ? static_cast<BmDbLinetypeTableRecord*>(lookup(contents_.linetype_table, name)) : nullptr;
}

namespace {
// The first root entry with the right name decides, in any letter case.
BmDbDictionary* plot_style_dictionary(const Store& store) {
  if (!store.contents().root) return nullptr;
  for (const auto& e : Access::entries(*store.contents().root))
    if (text::equal_ignoring_case(e.name, format().names().plot_style_dictionary))
      return BmDbDictionary::cast(store.find(e.handle));
  return nullptr;
}
}  // namespace

// Returns zero when there is no plot style dictionary, or when the name has no live object and add
// is false.
std::uint64_t Store::plot_style_handle(std::wstring_view name, bool add) {
  BmDbDictionary* dict = plot_style_dictionary(*this);
  if (!dict) return 0;
  for (const auto& e : Access::entries(*dict))
    if (text::equal_ignoring_case(e.name, name) && find(e.handle) && !find(e.handle)->isErased()) return e.handle;
  if (!add) return 0;
  // Told before the new placeholder and its entry exist.
  will_change(dict);
  auto* placeholder = new BmDbPlaceHolder;
  adopt_new(placeholder, dict->handle().value(), format().placeholder_text(dict->handle().value()));
  Access::type(*placeholder) = format().names().placeholder_type;
  contents_.objects.push_back(placeholder);
  // An entry of that name whose object is gone is repointed, not repeated.
  auto& entries = Access::entries(*dict);
  // Any entry of this name found now has a missing or erased object, as a live one would have
  // returned above.
  auto stale = std::find_if(entries.begin(), entries.end(),
                            [&](const auto& e) { return text::equal_ignoring_case(e.name, name); });
  if (stale != entries.end()) stale->handle = placeholder->handle().value();
  else entries.push_back({std::wstring(name), placeholder->handle().value(), 350});
  Access::changed(*dict) |= Access::kDictEntries;
  return placeholder->handle().value();
}

// The reverse of plot_style_handle: finds the name by handle.
std::wstring Store::plot_style_name(std::uint64_t handle) const {
  BmDbDictionary* dict = plot_style_dictionary(*this);
  if (!dict || handle == 0) return {};
  for (const auto& e : Access::entries(*dict))
    if (e.handle == handle) return e.name;
  return {};
}

// A layout handle is enough. Otherwise the name must equal the model space name or begin with the
// paper space name, which also covers names with a number appended.
bool Store::is_layout_block(const BmDbBlockTableRecord* block) const {
  const std::wstring& n = block->name();
  const FormatNames& names = format().names();
  return Access::layout(*block) != 0 ||
         text::equal_ignoring_case(n, names.model_space) ||
         (n.size() >= names.paper_space.size() &&
          text::equal_ignoring_case(n.substr(0, names.paper_space.size()), names.paper_space));
}

// Here the paper space name must match in full, so a numbered paper space block is a layout block
// but gives false.
bool Store::entities_in_entities_section(const BmDbBlockTableRecord* block) const {
  const FormatNames& names = format().names();
  return text::equal_ignoring_case(block->name(), names.model_space) ||
         text::equal_ignoring_case(block->name(), names.paper_space);
}

// The object must be in a database, since its database pointer is dereferenced.
Store& store_of(const BmDbObject& object) { return Access::store(*object.database()); }
Store& store_of(const BmDbDatabase& db) { return Access::store(db); }

}  // namespace brimlo::db
