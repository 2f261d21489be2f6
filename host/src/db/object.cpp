// object.cpp - the open/close protocol, erasing and extended data.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "brimlo/bm_db_entity.h"
#include "db/access.h"
#include "db/store.h"
#include "db/xdata.h"
#include "support/text.h"

// Keeps each object to one writer or many readers, and sends every change through that state. An
// opening passes its refusals first, then tells the store before the writer flag is set, so that
// undo can keep the earlier state; close takes the opening back. The store's count rises with an
// object's first opening and falls with its last close. Erasing and extended data need the writer
// flag once the object is in a database. Two process-wide tables, each under its own mutex, hold
// type names by number and the rare values by object address.
BMRX_DEFINE_MEMBERS(BmDbObject, BmRxObject)

const BmDbObjectId BmDbObjectId::kNull{};

bool BmDbObjectId::isErased() const { return ptr_ && ptr_->isErased(); }
BmDbDatabase* BmDbObjectId::database() const { return ptr_ ? ptr_->database() : nullptr; }
BmDbHandle BmDbObjectId::handle() const { return ptr_ ? ptr_->handle() : BmDbHandle(); }
BmRxClass* BmDbObjectId::objectClass() const { return ptr_ ? ptr_->isA() : nullptr; }

namespace brimlo::db {
namespace {

// The DXF type names objects have, numbered in the order first seen, for the
// life of the process. Number 0 is no name; past the room, an object keeps
// its name beside it.
constexpr std::uint16_t kTypeRoom = 0xFFFF;
std::string_view type_names[kTypeRoom];  // constant-initialised: untouched room costs no memory

struct TypeNumbers {
  std::mutex mutex;
  std::deque<std::string> kept;
  std::unordered_map<std::string_view, std::uint16_t> numbers;
  std::uint16_t next = 1;
};

// Gives the number of a name, adding it when new. The slot mixes the length and three characters:
// "LINE" gives 4*131 + 76*31 + 78*7 + 69 = 3495, and 3495 & 255 is slot 167. Names that share a
// slot replace each other there, so a hit counts only after the name itself compares equal;
// otherwise the locked table decides.
std::uint16_t type_number(std::string_view type) {
  if (type.empty()) return 0;
  // The numbers last given, by a hash of a few bytes, so that reading a
  // million objects takes the lock a few times only. A number is put here
  // after its name (release), so that whoever finds it sees the name.
  static std::atomic<std::uint16_t> seen[256];
  auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(type[i])); };
  std::size_t slot = (type.size() * 131 + byte(0) * 31 + byte(type.size() / 2) * 7 + byte(type.size() - 1)) & 255;
  if (std::uint16_t n = seen[slot].load(std::memory_order_acquire); n != 0 && type_names[n] == type) return n;
  static TypeNumbers& table = *new TypeNumbers;  // never destroyed: names outlive every object
  std::lock_guard lock(table.mutex);
  auto it = table.numbers.find(type);
  if (it == table.numbers.end()) {
    // Numbers 1 to 0xFFFE are given out; 0xFFFF tells the caller to keep the name itself. It is
    // not put in seen, since type_names has no such element.
    if (table.next == kTypeRoom) return kTypeRoom;
    // The views in type_names and the map's keys point into this copy, not the caller's text. A
    // deque does not move its elements when it grows at the end, so they stay valid.
    std::string_view name = table.kept.emplace_back(type);
    type_names[table.next] = name;
    it = table.numbers.emplace(name, table.next++).first;
  }
  seen[slot].store(it->second, std::memory_order_release);
  return it->second;
}

// The values few objects have (Access::Extra), by object.
struct ExtraTable {
  std::mutex mutex;
  std::unordered_map<const BmDbObject*, Access::Extra> by_object;
};
ExtraTable& extras() {
  static ExtraTable& table = *new ExtraTable;  // never destroyed: objects may outlive static destruction
  return table;
}

}  // namespace

// The lock covers the search only. The pointer stays good after it because the map does not move
// its entries when it grows, but it ends with the object's own entry.
Access::Extra* Access::find_extra(const BmDbObject& o) {
  ExtraTable& t = extras();
  std::lock_guard lock(t.mutex);
  auto it = t.by_object.find(&o);
  return it == t.by_object.end() ? nullptr : &it->second;
}

Access::Extra& Access::own_extra(BmDbObject& o) {
  ExtraTable& t = extras();
  std::lock_guard lock(t.mutex);
  o.extra_ = true;
  return t.by_object[&o];
}

// Callers clear one value and then call this, so the entry goes once it holds nothing. A reference
// from own_extra must not be used afterwards.
void Access::trim_extra(BmDbObject& o) {
  if (Extra* x = extra(o); x && x->empty()) drop_extra(o);
}

// The flag is tested before the lock, so destroying an object without rare values does not touch
// the shared table.
void Access::drop_extra(BmDbObject& o) {
  if (!o.extra_) return;
  ExtraTable& t = extras();
  std::lock_guard lock(t.mutex);
  t.by_object.erase(&o);
  o.extra_ = false;
}

// Sizes below kLongSpan sit in the object's 32-bit field. From kLongSpan up, the field holds
// kLongSpan as a mark and the true size goes to the side table.
void Access::set_span_size(BmDbObject& o, std::uint64_t size) {
  if (size >= kLongSpan) {
    own_extra(o).span_size = size;
    o.spanSize_ = kLongSpan;
    return;
  }
  if (o.spanSize_ == kLongSpan) {
    own_extra(o).span_size = 0;
    trim_extra(o);
  }
  o.spanSize_ = static_cast<std::uint32_t>(size);
}

// The old number must stay in type_ until the end: it tells whether a name is kept beside the
// object and has to be cleared.
Access::TypeName& Access::TypeName::operator=(std::string_view type) {
  std::uint16_t n = type_number(type);
  if (n == kTypeRoom) own_extra(o_).type = type;
  else if (o_.type_ == kTypeRoom) {
    own_extra(o_).type = {};
    trim_extra(o_);
  }
  o_.type_ = n;
  return *this;
}

Access::ColorName& Access::ColorName::operator=(const std::wstring* name) {
  if (name) own_extra(e_).color_name = name;
  else if (Extra* x = extra(e_)) {
    x->color_name = nullptr;
    trim_extra(e_);
  }
  return *this;
}

}  // namespace brimlo::db

BmDbObject::BmDbObject() = default;
// The table is keyed by address, so an entry left behind would pass to the next object made at the
// same place.
BmDbObject::~BmDbObject() { brimlo::db::Access::drop_extra(*this); }

// Number 0 gives an empty view, as type_names[0] is never filled. A numbered name lasts as long as
// the process; one kept beside the object lasts only until its type changes or its entry goes.
std::string_view BmDbObject::dxfName() const {
  if (type_ != brimlo::db::kTypeRoom) return brimlo::db::type_names[type_];
  return brimlo::db::Access::find_extra(*this)->type;
}

BmDbObjectId BmDbObject::objectId() const {
  return db_ ? BmDbObjectId(const_cast<BmDbObject*>(this)) : BmDbObjectId();
}

// The owner is held as a handle, 0 for none, and looked up at each call.
BmDbObjectId BmDbObject::ownerId() const {
  if (!db_ || owner_ == 0) return {};
  return BmDbObjectId(brimlo::db::store_of(*db_).find(owner_));
}

namespace {
// The store counts its open objects, so that undo can tell at once whether one is.
void count_opening(BmDbObject& o, int delta) {
  if (BmDbDatabase* db = o.database()) brimlo::db::store_of(*db).count_opening(delta);
}
}  // namespace

// Counts the object only if it was not open yet. Unlike bmdbOpenObjectImpl, it checks nothing and
// does not announce a change to the store.
void brimlo::db::Access::open_for_write(BmDbObject& o) {
  if (!is_open(o)) count_opening(o, 1);
  o.writer_ = true;
}

// A refusal leaves obj null. An object marked removed cannot be opened even with openErased; only
// the status differs.
Brim::ErrorStatus bmdbOpenObjectImpl(BmDbObject*& obj, BmDbObjectId id, BmDb::OpenMode mode, bool openErased) {
  obj = nullptr;
  BmDbObject* o = brimlo::db::Access::object(id);
  if (!o) return Brim::eNullObjectId;
  if (o->removed_) return openErased ? Brim::eNullObjectId : Brim::eWasErased;
  if (o->erased_ && !openErased) return Brim::eWasErased;
  if (mode == BmDb::kForWrite) {
    if (o->writer_) return Brim::eWasOpenForWrite;
    if (o->readers_ > 0) return Brim::eWasOpenForRead;
    if (Brim::ErrorStatus s = o->writeBlocked(); s != Brim::eOk) return s;
    // This comes after the last refusal, so a refused opening notes nothing, and before the caller
    // gets the object, so the store still sees it unchanged.
    if (o->db_) brimlo::db::store_of(*o->db_).will_change(o);
    o->writer_ = true;
    count_opening(*o, 1);
  } else {
    if (o->writer_) return Brim::eWasOpenForWrite;
    if (o->readers_ == 0xFFFF) return Brim::eAtMaxReaders;
    // Only the step from 0 to 1 counts: three readers add one to the store's count, and the third
    // close takes it off.
    if (o->readers_++ == 0) count_opening(*o, 1);
  }
  obj = o;
  return Brim::eOk;
}

// When opened comes back false, the opening was refused; when true, the status is that of erase
// itself.
Brim::ErrorStatus bmdbEraseObject(BmDbObjectId id, bool* opened) {
  if (opened) *opened = false;
  BmDbObject* o = brimlo::db::Access::object(id);
  // The refusals of a write opening, in its order.
  if (!o) return Brim::eNullObjectId;
  if (o->removed_ || o->erased_) return Brim::eWasErased;
  if (o->writer_) return Brim::eWasOpenForWrite;
  if (o->readers_ > 0) return Brim::eWasOpenForRead;
  if (Brim::ErrorStatus s = o->writeBlocked(); s != Brim::eOk) return s;
  if (opened) *opened = true;
  if (o->db_) brimlo::db::store_of(*o->db_).will_erase(*o);
  o->writer_ = true;
  count_opening(*o, 1);
  // erase demands the writer flag, hence the opening just before. The close follows whether erase
  // succeeds or not, and its result does not replace the status.
  Brim::ErrorStatus status = o->erase(true);
  (void)o->close();
  return status;
}

Brim::ErrorStatus BmDbObject::close() {
  if (!db_) return Brim::eNotInDatabase;
  if (writer_) {
    writer_ = false;
    count_opening(*this, -1);
    return Brim::eOk;
  }
  if (readers_ == 0) return Brim::eNotOpenForRead;
  if (--readers_ == 0) count_opening(*this, -1);
  return Brim::eOk;
}

Brim::ErrorStatus BmDbObject::assertWriteEnabled() const {
  // An object not yet added belongs to its creator, who may set it freely.
  if (!db_ || writer_) return Brim::eOk;
  return Brim::eNotOpenForWrite;
}

Brim::ErrorStatus BmDbObject::erase(bool erasing) {
  if (!db_) return Brim::eNotInDatabase;
  if (!writer_) return Brim::eNotOpenForWrite;
  // Erasing twice is an error, but bringing back a live object succeeds and does nothing.
  if (erasing == erased_) return erasing ? Brim::eWasErased : Brim::eOk;
  if (erasing)
    if (Brim::ErrorStatus s = eraseBlocked(); s != Brim::eOk) return s;
  brimlo::db::Store& store = brimlo::db::store_of(*db_);
  auto* record = BmDbSymbolTableRecord::cast(this);
  auto* table = record ? BmDbSymbolTable::cast(store.find(owner_)) : nullptr;
  if (table && !erasing) {
    // Back under its name, unless a record added meanwhile holds it.
    if (store.lookup(table, record->name())) return Brim::eDuplicateKey;
  }
  // The parts of a complex entity go with it: vertices and end marker, attributes.
  std::vector<BmDbEntity*> parts;
  if (auto* entity = BmDbEntity::cast(this)) {
    brimlo::db::Access::subentities(*entity, parts);
    if (auto* insert = BmDbBlockReference::cast(entity)) {
      for (BmDbAttribute* a : brimlo::db::Access::attributes(*insert)) parts.push_back(a);
      if (BmDbSequenceEnd* end = brimlo::db::Access::seqend(*insert)) parts.push_back(end);
    }
  }
  // The table and the parts are announced before the index, the flags or the count mark change.
  // The object itself is not, as that belongs to its write opening.
  if (table) store.will_change(table);
  for (BmDbEntity* part : parts) store.will_change(part);
  if (table && !erasing) store.index_record(table, record);
  erased_ = erasing;
  // The table writes its count of live records.
  if (table) brimlo::db::Access::changed(*table) |= brimlo::db::kChangedTableCount;
  for (BmDbEntity* part : parts) brimlo::db::Access::set_erased(*part, erasing);
  return Brim::eOk;
}

// Turns the only reader into the writer. With two readers it is refused, since the other one would
// see the object change. The object is open before and after, so the store's count stays as it is.
Brim::ErrorStatus BmDbObject::upgradeOpen() {
  if (writer_) return Brim::eOk;
  if (readers_ == 0) return Brim::eNotOpenForRead;
  if (readers_ > 1) return Brim::eHadMultipleReaders;
  if (Brim::ErrorStatus s = writeBlocked(); s != Brim::eOk) return s;
  if (db_) brimlo::db::store_of(*db_).will_change(this);
  readers_ = 0;
  writer_ = true;
  return Brim::eOk;
}

// The writer becomes the single reader, so the next close takes the reader's path; the store's
// count does not move.
Brim::ErrorStatus BmDbObject::downgradeOpen() {
  if (!writer_) return Brim::eNotOpenForWrite;
  writer_ = false;
  readers_ = 1;
  return Brim::eOk;
}

resbuf* BmDbObject::xData(const wchar_t* appName) const {
  std::vector<brimlo::db::XdataItem> items = brimlo::db::Access::xdata_items(*this);
  return brimlo::db::xdata_to_chain(items, appName);
}

// Code 1001 starts an application's group and 1000 is a string in it: from 1001 "A", 1000 "x",
// 1001 "B", 1000 "y", asking for "a" passes on only "x". The buffer is used again for the next
// string, so take must copy what it wants to keep.
void BmDbObject::xDataStrings(const wchar_t* appName, void (*take)(const wchar_t* text, void* context),
                              void* context) const {
  if (!appName || !take) return;
  std::wstring text;
  bool taking = false;
  for (const brimlo::db::XdataItem& item : brimlo::db::Access::xdata_items(*this)) {
    if (item.code == 1001) taking = brimlo::text::equal_ignoring_case(brimlo::text::widen(item.value), appName);
    if (!taking || item.code != 1000) continue;
    // Plain ASCII, as names mostly are, widens by copying into one buffer.
    if (std::all_of(item.value.begin(), item.value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      text.assign(item.value.begin(), item.value.end());
    else
      text = brimlo::text::widen(item.value);
    take(text.c_str(), context);
  }
}

// Merges into a copy and moves it in after the last check, so any refusal leaves the object's data
// as it was. The size limit applies to the merged whole, not just to the new chain.
Brim::ErrorStatus BmDbObject::setXData(const resbuf* chain) {
  if (Brim::ErrorStatus s = assertWriteEnabled(); s != Brim::eOk) return s;
  std::vector<brimlo::db::XdataItem> items = brimlo::db::Access::xdata_items(*this);
  std::vector<std::wstring> apps;
  if (Brim::ErrorStatus s = brimlo::db::merge_chain(items, chain, apps); s != Brim::eOk) return s;
  if (db_) {
    brimlo::db::Store& store = brimlo::db::store_of(*db_);
    // Each application the chain names must be in the drawing's table; a drawing without that
    // table refuses every name.
    for (const std::wstring& app : apps)
      if (!store.contents().regapp_table || !store.lookup(store.contents().regapp_table, app)) return Brim::eRegappIdNotFound;
  }
  if (brimlo::db::xdata_size(items) > brimlo::db::kMaxXdataSize) return Brim::eXdataSizeExceeded;
  brimlo::db::Access::own_xdata(*this) = std::move(items);
  changed_ |= kChangedXdata;
  if (db_)
    for (const std::wstring& app : apps) brimlo::db::store_of(*db_).use_app(brimlo::text::folded(app));
  return Brim::eOk;
}
