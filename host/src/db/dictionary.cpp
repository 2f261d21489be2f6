// dictionary.cpp - dictionaries and layouts.
#include "brimlo/bm_db_dictionary.h"

#include "brimlo/bm_db_database.h"
#include "db/access.h"
#include "db/store.h"
#include "db/format.h"
#include "support/text.h"

// Keeps a dictionary as an ordered list of names and object handles, and looks the objects up in
// the database's store whenever they are asked for. Lookup, counting and iteration pass over
// entries whose handle finds nothing or an erased object, so an entry may outlast its object.
// Changes need the dictionary open for writing and mark its entries as changed. The iterator walks
// the same list by position; a layout likewise finds its block by handle.
BMRX_DEFINE_MEMBERS(BmDbDictionary, BmDbObject)
BMRX_DEFINE_MEMBERS(BmDbDictionaryWithDefault, BmDbDictionary)
BMRX_DEFINE_MEMBERS(BmDbLayout, BmDbObject)
BMRX_DEFINE_MEMBERS(BmDbPlaceHolder, BmDbObject)

using brimlo::db::Access;
using brimlo::text::equal_ignoring_case;

std::uint32_t BmDbDictionary::numEntries() const {
  std::uint32_t n = 0;
  for (const Entry& e : entries_) {
    BmDbObject* o = db_ ? brimlo::db::store_of(*db_).find(e.handle) : nullptr;
    if (o && !o->isErased()) ++n;
  }
  return n;
}

Brim::ErrorStatus BmDbDictionary::getAt(const wchar_t* name, BmDbObjectId& id) const {
  id = BmDbObjectId();
  if (!name) return Brim::eInvalidInput;
  if (!db_) return Brim::eNotInDatabase;
  for (const Entry& e : entries_) {
    if (!equal_ignoring_case(e.name, name)) continue;
    BmDbObject* o = brimlo::db::store_of(*db_).find(e.handle);
    // An erased match does not end the search: a later live entry of the same name is still found.
    if (!o || o->isErased()) continue;
    id = o->objectId();
    return Brim::eOk;
  }
  return Brim::eKeyNotFound;
}

bool BmDbDictionary::has(const wchar_t* name) const {
  BmDbObjectId id;
  return getAt(name, id) == Brim::eOk;
}

Brim::ErrorStatus BmDbDictionary::setAt(const wchar_t* name, BmDbObject* object, BmDbObjectId& id) {
  id = BmDbObjectId();
  if (!name || !*name || !object) return Brim::eInvalidInput;
  if (!db_) return Brim::eNotInDatabase;
  if (!writer_) return Brim::eNotOpenForWrite;
  brimlo::db::Store& store = brimlo::db::store_of(*db_);
  if (object->database() && object->database() != db_) return Brim::eWrongDatabase;
  // An object without a database joins the store first, because the entry below records its
  // handle.
  if (!object->database()) {
    // Only plot-style name placeholders can be made new here; other new objects
    // need a template the host does not have.
    if (!BmDbPlaceHolder::cast(object)) return Brim::eNotImplementedYet;
    store.adopt_new(object, handle_, brimlo::db::format().placeholder_text(handle_));
    Access::type(*object) = brimlo::db::format().names().placeholder_type;
    store.append_object(object);
    Access::open_for_write(*object);
  }
  // An entry of that name is reused even when its object is erased, so the name keeps its place
  // and gets no second entry.
  for (Entry& e : entries_)
    if (equal_ignoring_case(e.name, name)) {
      e.handle = object->handle().value();
      changed_ |= kChangedEntries;
      id = object->objectId();
      return Brim::eOk;
    }
  entries_.push_back({name, object->handle().value(), 350});
  changed_ |= kChangedEntries;
  id = object->objectId();
  return Brim::eOk;
}

// Drops the entry only; the object it names is not erased.
Brim::ErrorStatus BmDbDictionary::remove(const wchar_t* name) {
  if (!name) return Brim::eInvalidInput;
  if (!writer_) return Brim::eNotOpenForWrite;
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (equal_ignoring_case(it->name, name)) {
      entries_.erase(it);
      changed_ |= kChangedEntries;
      return Brim::eOk;
    }
  return Brim::eKeyNotFound;
}

// The caller owns the iterator, which points at this dictionary and must not outlive it.
BmDbDictionaryIterator* BmDbDictionary::newIterator() const { return new BmDbDictionaryIterator(this); }

BmDbDictionaryIterator::BmDbDictionaryIterator(const BmDbDictionary* dict) : dict_(dict) { skip(); }

// Moves index_ to the first live entry at or after it, or to the end. With entries live, erased,
// live, next() steps from 0 to 1 and this goes on to 2; the following next() reaches 3 and returns
// false.
void BmDbDictionaryIterator::skip() {
  const auto& entries = dict_->entries_;
  while (index_ < entries.size()) {
    BmDbObject* o = dict_->db_ ? brimlo::db::store_of(*dict_->db_).find(entries[index_].handle) : nullptr;
    if (o && !o->isErased()) break;
    ++index_;
  }
}

bool BmDbDictionaryIterator::done() const { return index_ >= dict_->entries_.size(); }

bool BmDbDictionaryIterator::next() {
  if (done()) return false;
  ++index_;
  skip();
  return !done();
}

std::wstring BmDbDictionaryIterator::name() const { return done() ? std::wstring() : dict_->entries_[index_].name; }

BmDbObjectId BmDbDictionaryIterator::objectId() const {
  if (done() || !dict_->db_) return {};
  return BmDbObjectId(brimlo::db::store_of(*dict_->db_).find(dict_->entries_[index_].handle));
}

BmDbObjectId BmDbLayout::getBlockTableRecordId() const {
  return db_ ? BmDbObjectId(brimlo::db::store_of(*db_).find(block_)) : BmDbObjectId();
}
