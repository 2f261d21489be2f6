// records.cpp - symbol-table records: names, layer properties, blocks.
#include "brimlo/bm_db_symbol_table_record.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_dictionary.h"
#include "brimlo/bm_db_entity.h"
#include "brimlo/bm_db_symbol_table.h"
#include "db/access.h"
#include "db/cursor.h"
#include "db/format.h"
#include "db/layer_locks.h"
#include "db/store.h"
#include "db/xdata.h"
#include "support/text.h"

// Implements the symbol-table records: their names, layer properties, erase rules, block flags and
// the walk over a block's entities. Setters check write access and their input, store the value
// and set a bit in changed_ that marks the field as differing from what was read. Whatever
// involves other objects, such as duplicate names, the current layer or plot style handles, goes
// through the Store reached from db_, and a record outside a database skips or refuses that part.
// Whether any layer may be locked is answered from a per-thread cache, which a shared stamp
// invalidates when setIsLocked may set a lock.
BMRX_DEFINE_MEMBERS(BmDbSymbolTableRecord, BmDbObject)
BMRX_DEFINE_MEMBERS(BmDbLayerTableRecord, BmDbSymbolTableRecord)
BMRX_DEFINE_MEMBERS(BmDbLinetypeTableRecord, BmDbSymbolTableRecord)
BMRX_DEFINE_MEMBERS(BmDbTextStyleTableRecord, BmDbSymbolTableRecord)
BMRX_DEFINE_MEMBERS(BmDbRegAppTableRecord, BmDbSymbolTableRecord)
BMRX_DEFINE_MEMBERS(BmDbViewportTableRecord, BmDbSymbolTableRecord)
BMRX_DEFINE_MEMBERS(BmDbViewTableRecord, BmDbSymbolTableRecord)
BMRX_DEFINE_MEMBERS(BmDbUCSTableRecord, BmDbSymbolTableRecord)
BMRX_DEFINE_MEMBERS(BmDbDimStyleTableRecord, BmDbSymbolTableRecord)
BMRX_DEFINE_MEMBERS(BmDbBlockTableRecord, BmDbSymbolTableRecord)

using brimlo::db::Access;
using brimlo::db::format;

namespace brimlo::db {

namespace {

// Moves whenever a lock may have been set, in any store.
std::atomic<std::uint64_t> g_lock_stamp{1};

// One thread's cached answer, valid for one store at one stamp. It starts with locked true, the
// cautious answer, and only a count of the records can turn that to false. The counter since_count
// starts at the largest value so that a thread's first question counts at once.
struct LockAnswer {
  const Store* store = nullptr;
  std::uint64_t stamp = 0;
  bool locked = true;
  std::size_t asked = 0;  ///< questions answered "may be locked" since
  /// Questions asked since the last count, in any store.
  std::size_t since_count = static_cast<std::size_t>(-1);
};
// The library is loaded with the program, so its thread's copy is found
// without a call.
[[gnu::tls_model("initial-exec")]] thread_local LockAnswer t_answer;

// Stops at the first record with flag bit 4, so the whole table is read only when no lock turns up
// before its end. Both counters restart here, because the next count has to be paid for by new
// questions. An empty table counts as not locked.
bool count_locks(LockAnswer& a, const std::vector<BmDbSymbolTableRecord*>& records) {
  a.asked = 0;
  a.since_count = 0;
  a.locked = false;
  for (const BmDbSymbolTableRecord* r : records)
    if (Access::flags(*r) & 4) {
      a.locked = true;
      break;
    }
  return a.locked;
}

}  // namespace

// Must be called whenever a lock may be set, or threads that cached "not locked" go on answering
// so. Clearing a lock needs no call: an outdated "may be locked" is corrected by a later count.
void lock_may_have_been_set() { g_lock_stamp.fetch_add(1, std::memory_order_relaxed); }

// False means the last count found no lock and no lock was reported since; true only means a
// caller has to look at the layer itself.
bool layers_may_be_locked(const Store& store) {
  // Without a layer table there is nothing to count, so the cautious answer is given.
  if (!store.contents().layer_table) return true;
  const std::uint64_t stamp = g_lock_stamp.load(std::memory_order_relaxed);
  LockAnswer& a = t_answer;
  const auto& records = Access::records(*store.contents().layer_table);
  // The counter stops at the number of records, so it cannot overflow, and its initial largest
  // value is never incremented round to zero.
  if (a.since_count < records.size()) ++a.since_count;
  // An answer for another store or an older stamp is worthless, so it is replaced by "may be
  // locked" before deciding whether to count now.
  if (a.store != &store || a.stamp != stamp) {
    a.store = &store;
    a.stamp = stamp;
    a.asked = 0;
    a.locked = true;
    // Counted at once when at least as many questions came since the last
    // count as there are layers: a translation's writes then read no layer
    // record at all. Otherwise the count waits, as below.
    if (a.since_count < records.size()) return true;
    return count_locks(a, records);
  }
  if (!a.locked) return false;
  // With 3 layers and a count just done, a moved stamp makes the next question return true with
  // asked at 0. The two after it raise asked to 1 and 2 and return true as well; the fourth
  // reaches 3 and counts. The cost of a count is so spread over about as many questions as there
  // are layers.
  if (++a.asked < records.size()) return true;
  return count_locks(a, records);
}

}  // namespace brimlo::db

// Hands out a copy from malloc that the caller must release with free. When memory runs out, name
// is left null.
Brim::ErrorStatus BmDbSymbolTableRecord::getName(wchar_t*& name) const {
  name = static_cast<wchar_t*>(std::malloc((name_.size() + 1) * sizeof(wchar_t)));
  if (!name) return Brim::eOutOfMemory;
  // The extra character copies the terminating null along with the text.
  std::wmemcpy(name, name_.c_str(), name_.size() + 1);
  return Brim::eOk;
}

Brim::ErrorStatus BmDbSymbolTableRecord::getName(BmString& name) const {
  name = name_.c_str();
  return Brim::eOk;
}

// Validates the name, then refuses it if another record of the same table has it. Nothing is
// changed before all checks have passed. Unlike the setters built on BM_SET, it marks the name
// changed even when the new name equals the old one.
Brim::ErrorStatus BmDbSymbolTableRecord::setName(const wchar_t* name) {
  if (Brim::ErrorStatus s = assertWriteEnabled(); s != Brim::eOk) return s;
  if (!name || !*name) return Brim::eInvalidSymbolTableName;
  std::wstring_view n(name);
  // A name of 255 characters passes and one of 256 fails.
  if (n.size() > 255 || n.find_first_of(L"<>/\\\":;?*|,=`") != std::wstring_view::npos) return Brim::eInvalidSymbolTableName;
  // Reading front and back is valid because an empty name was refused above.
  if (n.front() == L' ' || n.back() == L' ') return Brim::eInvalidSymbolTableName;
  if (db_) {
    brimlo::db::Store& store = brimlo::db::store_of(*db_);
    auto* table = static_cast<BmDbSymbolTable*>(store.find(owner_));
    BmDbSymbolTableRecord* other = table ? store.lookup(table, n) : nullptr;
    // Lookup folds case, so renaming "Walls" to "WALLS" finds this very record, which must not
    // count as a duplicate.
    if (other && other != this) return Brim::eDuplicateKey;
    // The store has to do the renaming when there is a table, because its name index must move
    // with the name. Assigning name_ directly would leave the record findable under its old name
    // only.
    if (table) store.rename_record(table, this, name);
    else name_ = name;
  } else {
    name_ = name;
  }
  changed_ |= kChangedName;
  return Brim::eOk;
}

// Blocks keep their flags on the BLOCK entity: group 70 of a block record
// holds its insertion units, so flags_ stays 0 for blocks.
static std::int16_t record_flags(const BmDbSymbolTableRecord& record);

bool BmDbSymbolTableRecord::isDependent() const { return (record_flags(*this) & 16) != 0; }
bool BmDbSymbolTableRecord::isResolved() const { return (record_flags(*this) & 32) != 0; }

// Layers.

// A write of the value a field holds already is no change: the object is
// then written back as it was read.
#define BM_SET(field, value, bit)                                                                  \
  if (Brim::ErrorStatus s = assertWriteEnabled(); s != Brim::eOk) return s;                        \
  if (field == value) return Brim::eOk;                                                            \
  field = value;                                                                                   \
  changed_ |= bit;                                                                                 \
  return Brim::eOk

// The operators work on int, hence the cast back. With flags 5 and bit 4, switching off gives 1
// and switching on leaves 5.
static std::int16_t with_flag(std::int16_t flags, int bit, bool on) {
  return static_cast<std::int16_t>(on ? (flags | bit) : (flags & ~bit));
}

// The off state shares its change bit with the colour, so changing either one marks the same
// field.
Brim::ErrorStatus BmDbLayerTableRecord::setIsOff(bool off) { BM_SET(off_, off, kChangedColor); }
Brim::ErrorStatus BmDbLayerTableRecord::setIsFrozen(bool frozen) {
  // The current layer cannot be frozen, but thawing is not refused here. A layer outside a
  // database cannot be current, so the test is skipped for it.
  if (frozen && db_ && brimlo::db::store_of(*db_).contents().clayer == this) return Brim::eCannotBeCurrent;
  BM_SET(flags_, with_flag(flags_, 1, frozen), kChangedFlags);
}
Brim::ErrorStatus BmDbLayerTableRecord::setIsLocked(bool locked) {
  // The stamp moves before the flag is written, even if the write is then refused or changes
  // nothing; the price is a recount. Unlocking does not move it.
  if (locked) brimlo::db::lock_may_have_been_set();
  BM_SET(flags_, with_flag(flags_, 4, locked), kChangedFlags);
}
Brim::ErrorStatus BmDbLayerTableRecord::setVPDFLT(bool frozen) { BM_SET(flags_, with_flag(flags_, 2, frozen), kChangedFlags); }
Brim::ErrorStatus BmDbLayerTableRecord::setIsPlottable(bool plottable) { BM_SET(plottable_, plottable, kChangedPlottable); }

Brim::ErrorStatus BmDbLayerTableRecord::setColor(const BmCmColor& color) {
  // Entities defer to their layer for a colour, so the layer itself must hold a real one.
  if (color.isByLayer() || color.isByBlock() || color.isNone()) return Brim::eInvalidInput;
  BM_SET(color_, color, kChangedColor);
}

BmDbObjectId BmDbLayerTableRecord::linetypeObjectId() const {
  return linetype_ ? linetype_->objectId() : BmDbObjectId();
}

// Gives a name only when the layer has no linetype record, which lets a caller report the name the
// layer was read with. The result is also empty if the tags have no group 6.
std::wstring BmDbLayerTableRecord::missingLinetypeName() const {
  if (linetype_) return {};
  // The name stays in the tags the layer was read with.
  std::optional<std::string_view> name = format().value_of(Access::span(*this), 6);
  return name ? brimlo::text::widen(*name) : std::wstring();
}

// The id must lead to an unerased linetype record. The database is compared only when the layer is
// in one, so a layer not yet added accepts a linetype from elsewhere.
Brim::ErrorStatus BmDbLayerTableRecord::setLinetypeObjectId(BmDbObjectId id) {
  BmDbObject* lt = Access::object(id);
  if (!lt || !lt->isKindOf(BmDbLinetypeTableRecord::desc())) return Brim::eInvalidInput;
  if (db_ && lt->database() != db_) return Brim::eWrongDatabase;
  if (lt->isErased()) return Brim::eWasErased;
  BM_SET(linetype_, lt, kChangedLinetype);
}

Brim::ErrorStatus BmDbLayerTableRecord::setLineWeight(BmDb::LineWeight weight) {
  // A layer's own weight cannot defer to a layer or block.
  if (!BmDb::isValidLineWeight(weight) || weight == BmDb::kLnWtByLayer || weight == BmDb::kLnWtByBlock)
    return Brim::eInvalidInput;
  BM_SET(lineWeight_, weight, kChangedLineWeight);
}

Brim::ErrorStatus BmDbLayerTableRecord::setTransparency(const BmCmTransparency& transparency) {
  if (transparency.isInvalid()) return Brim::eInvalidInput;
  BM_SET(transparency_, transparency, kChangedTransparency);
}

// The layer keeps only a handle, and the name is found by searching the plot style dictionary for
// it. A zero handle, a missing dictionary or an unlisted handle all end as eKeyNotFound, and name
// is then left as it was.
Brim::ErrorStatus BmDbLayerTableRecord::plotStyleName(BmString& name) const {
  if (!db_) return Brim::eNotInDatabase;
  std::wstring n = brimlo::db::store_of(*db_).plot_style_name(plotStyle_);
  if (n.empty()) return Brim::eKeyNotFound;
  name = n.c_str();
  return Brim::eOk;
}

// Drops the status of the other overload, so an empty string stands for every failure.
BmString BmDbLayerTableRecord::plotStyleName() const {
  BmString name;
  (void)plotStyleName(name);
  return name;
}

BmDbObjectId BmDbLayerTableRecord::plotStyleNameId() const {
  return db_ ? BmDbObjectId(brimlo::db::store_of(*db_).find(plotStyle_)) : BmDbObjectId();
}

// Adds the plot style to the dictionary if it has no live entry of that name. Write access is
// checked first, so a refused call leaves the dictionary untouched.
Brim::ErrorStatus BmDbLayerTableRecord::setPlotStyleName(const wchar_t* name) {
  if (Brim::ErrorStatus s = assertWriteEnabled(); s != Brim::eOk) return s;
  if (!name || !*name) return Brim::eInvalidInput;
  if (!db_) return Brim::eNotInDatabase;
  // With true as the second argument, zero comes back only when the drawing has no plot style
  // dictionary.
  std::uint64_t handle = brimlo::db::store_of(*db_).plot_style_handle(name, true);
  if (handle == 0) return Brim::eKeyNotFound;
  plotStyle_ = handle;
  changed_ |= kChangedPlotStyle;
  return Brim::eOk;
}

// Accepts a placeholder whether or not the plot style dictionary lists it. If it is not listed,
// plotStyleName later reports eKeyNotFound.
Brim::ErrorStatus BmDbLayerTableRecord::setPlotStyleName(BmDbObjectId placeholderId) {
  if (Brim::ErrorStatus s = assertWriteEnabled(); s != Brim::eOk) return s;
  if (!Access::object(placeholderId) || !Access::object(placeholderId)->isKindOf(BmDbPlaceHolder::desc())) return Brim::eInvalidInput;
  if (db_ && placeholderId.database() != db_) return Brim::eWrongDatabase;  // its handle means nothing here
  plotStyle_ = placeholderId.handle().value();
  changed_ |= kChangedPlotStyle;
  return Brim::eOk;
}

// For the strings "" and "Walls" the result is "Walls"; with fewer than two strings it is empty.
std::wstring BmDbLayerTableRecord::description() const {
  std::vector<brimlo::db::XdataItem> group =
      brimlo::db::group_of(Access::xdata_items(*this), format().names().layer_description_app);
  // The application keeps two strings; the second is the description.
  int strings = 0;
  // The counter rises only for items of code 1000, so the 1001 item that names the application is
  // not counted.
  for (const brimlo::db::XdataItem& item : group)
    if (item.code == 1000 && ++strings == 2) return brimlo::text::widen(item.value);
  return {};
}

// Null counts as empty text, and the application's group then holds its 1001 item alone.
Brim::ErrorStatus BmDbLayerTableRecord::setDescription(const wchar_t* text) {
  if (Brim::ErrorStatus s = assertWriteEnabled(); s != Brim::eOk) return s;
  std::wstring_view value = text ? text : L"";
  // A line break would end the value's line in the file.
  if (value.find_first_of(L"\r\n") != std::wstring_view::npos) return Brim::eInvalidInput;
  // The work is done on a copy, so exceeding the size limit leaves the layer's own data unchanged.
  std::vector<brimlo::db::XdataItem> items = Access::xdata_items(*this);
  std::wstring_view app = format().names().layer_description_app;
  std::vector<brimlo::db::XdataItem> group{{1001, brimlo::text::narrow(app)}};
  if (!value.empty()) {
    // An empty first string fills the place before the description, which description() expects to
    // be second.
    group.push_back({1000, ""});
    group.push_back({1000, brimlo::text::narrow(value)});
  }
  brimlo::db::replace_group(items, app, group);
  if (brimlo::db::xdata_size(items) > brimlo::db::kMaxXdataSize) return Brim::eXdataSizeExceeded;
  Access::own_xdata(*this) = std::move(items);
  changed_ |= kChangedXdata;
  // Saving registers the application when some layer uses it.
  if (db_ && !value.empty()) brimlo::db::store_of(*db_).use_app(brimlo::text::folded(app));
  return Brim::eOk;
}

// Relies on db_ being set, so the layer must belong to a database. Layer 0 and the current layer
// cannot be erased.
Brim::ErrorStatus BmDbLayerTableRecord::eraseBlocked() const {
  const brimlo::db::Store& store = brimlo::db::store_of(*db_);
  // The name's length first: erasing thousands of layers then reads none of their names.
  if ((name_.size() == 1 && name_[0] == L'0') || store.contents().clayer == this) return Brim::eCannotBeErasedByCaller;
  return Brim::eOk;
}

// Linetypes, text styles, applications.

std::vector<BmDbObjectId> BmDbLinetypeTableRecord::textStyleIds() const {
  // Handles that no longer lead to an object are left out, so the result can be shorter than
  // styles_ and positions in the two need not match.
  std::vector<BmDbObjectId> ids;
  if (!db_) return ids;
  for (std::uint64_t h : styles_)
    if (BmDbObject* o = brimlo::db::store_of(*db_).find(h)) ids.push_back(o->objectId());
  return ids;
}

// These three names are protected in any letter case.
Brim::ErrorStatus BmDbLinetypeTableRecord::eraseBlocked() const {
  using brimlo::text::equal_ignoring_case;
  if (equal_ignoring_case(name_, L"BYLAYER") || equal_ignoring_case(name_, L"BYBLOCK") ||
      equal_ignoring_case(name_, L"CONTINUOUS"))
    return Brim::eCannotBeErasedByCaller;
  return Brim::eOk;
}

Brim::ErrorStatus BmDbTextStyleTableRecord::eraseBlocked() const {
  return brimlo::text::equal_ignoring_case(name_, L"Standard") ? Brim::eCannotBeErasedByCaller : Brim::eOk;
}

// The host's own application name must stay registered.
Brim::ErrorStatus BmDbRegAppTableRecord::eraseBlocked() const {
  return brimlo::text::equal_ignoring_case(name_, format().names().host_app) ? Brim::eCannotBeErasedByCaller : Brim::eOk;
}

// Blocks.

bool BmDbBlockTableRecord::isLayout() const { return db_ && brimlo::db::store_of(*db_).is_layout_block(this); }

// The block holds its layout as a handle, resolved anew on each call.
BmDbObjectId BmDbBlockTableRecord::getLayoutId() const {
  return db_ ? BmDbObjectId(brimlo::db::store_of(*db_).find(layout_)) : BmDbObjectId();
}

// A block without a BLOCK entity counts as having no flags.
static std::int16_t block_flags(const BmDbBlockBegin* begin) {
  return begin ? Access::block_flags(*begin) : 0;
}

// Lets isDependent and isResolved serve all record types: blocks answer from their BLOCK entity,
// the others from flags_.
static std::int16_t record_flags(const BmDbSymbolTableRecord& record) {
  if (auto* block = BmDbBlockTableRecord::cast(&record)) return block_flags(Access::begin(*block));
  return Access::flags(record);
}

// The name is enough by itself: "*U1" is anonymous even if flag 1 is not set.
bool BmDbBlockTableRecord::isAnonymous() const { return (block_flags(begin_) & 1) || (!name_.empty() && name_[0] == L'*'); }
bool BmDbBlockTableRecord::isFromExternalReference() const { return (block_flags(begin_) & 4) != 0; }
bool BmDbBlockTableRecord::isFromOverlayReference() const { return (block_flags(begin_) & 8) != 0; }

// Flag 2 settles the question without a scan. Otherwise the entities are walked, and erased
// definitions do not count.
bool BmDbBlockTableRecord::hasAttributeDefinitions() const {
  if (block_flags(begin_) & 2) return true;
  for (const BmDbEntity* e : entities_)
    if (!e->isErased() && e->isKindOf(BmDbAttributeDefinition::desc())) return true;
  return false;
}

// The caller owns the new iterator and must delete it. It reads the block's entity list directly,
// so the block has to outlive it.
Brim::ErrorStatus BmDbBlockTableRecord::newIterator(BmDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const {
  iterator = new BmDbBlockTableRecordIterator(this);
  iterator->start(atBeginning, skipDeleted);
  return Brim::eOk;
}

Brim::ErrorStatus BmDbBlockTableRecord::openBlockBegin(BmDbBlockBegin*& begin, BmDb::OpenMode mode) {
  // Cleared first so that a block without this entity leaves the caller a null pointer.
  begin = nullptr;
  if (!begin_) return Brim::eKeyNotFound;
  return bmdbOpenObject(begin, begin_->objectId(), mode);
}

Brim::ErrorStatus BmDbBlockTableRecord::openBlockEnd(BmDbBlockEnd*& end, BmDb::OpenMode mode) {
  end = nullptr;
  if (!end_) return Brim::eKeyNotFound;
  return bmdbOpenObject(end, end_->objectId(), mode);
}

Brim::ErrorStatus BmDbBlockTableRecord::eraseBlocked() const {
  return isLayout() ? Brim::eCannotBeErasedByCaller : Brim::eOk;
}

void BmDbBlockTableRecordIterator::skip(bool forward) { brimlo::db::cursor_skip(block_->entities_, index_, forward); }

// Sets the position in index_ from which the other methods go on, so it must run before them;
// newIterator does this.
void BmDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  brimlo::db::cursor_start(block_->entities_, index_, atBeginning, skipDeleted);
}

bool BmDbBlockTableRecordIterator::done() const { return brimlo::db::cursor_done(block_->entities_, index_); }

void BmDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
  brimlo::db::cursor_step(block_->entities_, index_, forward, skipDeleted);
}

// The done() test also keeps index_ from reading outside the entity list. At the end, the id is
// reset to null instead of keeping its previous value.
Brim::ErrorStatus BmDbBlockTableRecordIterator::getEntityId(BmDbObjectId& id) const {
  if (done()) {
    id = BmDbObjectId();
    return Brim::eIteratorDone;
  }
  id = block_->entities_[index_]->objectId();
  return Brim::eOk;
}
