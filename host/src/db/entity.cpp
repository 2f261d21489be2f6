// entity.cpp - entity properties, block references, polylines and viewports.
#include "brimlo/bm_db_entity.h"

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "db/access.h"
#include "db/layer_locks.h"
#include "db/store.h"
#include "support/text.h"

// Reads and sets the properties entities share, and gives access to the parts of block references,
// polylines and viewports. A property setter first checks its value and resolves it to a record or
// plain number, then hands a small change function to applyToAll, which checks write access and
// runs it on the entity and, if asked, its subentities. Each change function leaves an equal value
// alone and otherwise sets a mark in changed_, so the marks show what really differs. Viewports
// keep their frozen layers as handles and resolve them on demand.
BMRX_DEFINE_MEMBERS(BmDbEntity, BmDbObject)
BMRX_DEFINE_MEMBERS(BmDbBlockBegin, BmDbEntity)
BMRX_DEFINE_MEMBERS(BmDbBlockEnd, BmDbEntity)
BMRX_DEFINE_MEMBERS(BmDbSequenceEnd, BmDbEntity)
BMRX_DEFINE_MEMBERS(BmDbText, BmDbEntity)
BMRX_DEFINE_MEMBERS(BmDbAttribute, BmDbText)
BMRX_DEFINE_MEMBERS(BmDbAttributeDefinition, BmDbText)
BMRX_DEFINE_MEMBERS(BmDbBlockReference, BmDbEntity)
BMRX_DEFINE_MEMBERS(BmDbMInsertBlock, BmDbBlockReference)
BMRX_DEFINE_MEMBERS(BmDbVertex, BmDbEntity)
BMRX_DEFINE_MEMBERS(BmDb2dVertex, BmDbVertex)
BMRX_DEFINE_MEMBERS(BmDb3dPolylineVertex, BmDbVertex)
BMRX_DEFINE_MEMBERS(BmDbPolygonMeshVertex, BmDbVertex)
BMRX_DEFINE_MEMBERS(BmDbPolyFaceMeshVertex, BmDbVertex)
BMRX_DEFINE_MEMBERS(BmDbFaceRecord, BmDbVertex)
BMRX_DEFINE_MEMBERS(BmDbPolylineBase, BmDbEntity)
BMRX_DEFINE_MEMBERS(BmDb2dPolyline, BmDbPolylineBase)
BMRX_DEFINE_MEMBERS(BmDb3dPolyline, BmDbPolylineBase)
BMRX_DEFINE_MEMBERS(BmDbPolygonMesh, BmDbPolylineBase)
BMRX_DEFINE_MEMBERS(BmDbPolyFaceMesh, BmDbPolylineBase)
BMRX_DEFINE_MEMBERS(BmDbViewport, BmDbEntity)

using brimlo::db::Access;

// An entity without a layer is never blocked; otherwise the lock of its layer decides.
Brim::ErrorStatus BmDbEntity::writeBlocked() const {
  if (!layer_) return Brim::eOk;
  // Reading the layer's record is a cache miss per entity on drawings of
  // many layers; the store knows when none of them is locked.
  if (db_ && !brimlo::db::layers_may_be_locked(brimlo::db::store_of(*db_))) return Brim::eOk;
  return layer_->isLocked() ? Brim::eOnLockedLayer : Brim::eOk;
}

// Write access is checked once, on the entity itself, and before anything changes, so a refusal
// leaves the subentities untouched too. The change runs on the entity first, then on what
// subentities() lists.
template <class Change>
Brim::ErrorStatus BmDbEntity::applyToAll(bool doSubents, Change change) {
  if (Brim::ErrorStatus s = assertWriteEnabled(); s != Brim::eOk) return s;
  change(*this);
  if (doSubents) {
    std::vector<BmDbEntity*> subs;
    subentities(subs);
    // The vertices and end marker change without a write opening of their own.
    for (BmDbEntity* sub : subs) {
      // The store is told before the change, while the subentity still holds its old values.
      if (db_) brimlo::db::store_of(*db_).will_change(sub);
      change(*sub);
    }
  }
  return Brim::eOk;
}

std::wstring BmDbEntity::layer() const { return layer_ ? layer_->name() : std::wstring(); }
// A layer an entity names is always a record of a database: its id is its
// address, taken without reading the record (a walk over a million entities
// on many layers would otherwise touch a layer record per entity).
BmDbObjectId BmDbEntity::layerId() const { return layer_ ? BmDbObjectId(layer_) : BmDbObjectId(); }

Brim::ErrorStatus BmDbEntity::setLayer(const wchar_t* layerName, bool doSubents) {
  if (!layerName) return Brim::eInvalidInput;
  if (!db_) return Brim::eNotInDatabase;
  brimlo::db::Store& store = brimlo::db::store_of(*db_);
  // A store without a layer table ends in eKeyNotFound, like an unknown name. The cast relies on
  // the layer table holding layer records only.
  auto* record = store.contents().layer_table ? static_cast<BmDbLayerTableRecord*>(store.lookup(store.contents().layer_table, layerName)) : nullptr;
  if (!record) return Brim::eKeyNotFound;
  return setLayer(record->objectId(), doSubents);
}

// The id must lead to a layer record that is not erased. The database is compared only when the
// entity is in one itself.
Brim::ErrorStatus BmDbEntity::setLayer(BmDbObjectId layerId, bool doSubents) {
  auto* record = BmDbLayerTableRecord::cast(Access::object(layerId));
  if (!record) return Brim::eInvalidInput;
  if (db_ && record->database() != db_) return Brim::eWrongDatabase;
  if (record->isErased()) return Brim::eWasErased;
  return applyToAll(doSubents, [&](BmDbEntity& e) {
    // Setting the layer it already has leaves the entity unmarked.
    if (e.layer_ == record) return;
    e.layer_ = record;
    e.changed_ |= kChangedLayer;
  });
}

BmCmColor BmDbEntity::color() const {
  BmCmColor c;
  // Bit 0x1000000 says that the low 24 bits hold an RGB value, which then wins over colorIndex_.
  // For example 0x1FF8000 gives red 255, green 128, blue 0.
  if (trueColor_ & 0x1000000u) {
    std::uint32_t rgb = trueColor_ & 0xFFFFFFu;
    c.setRGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
    if (const std::wstring* name = brimlo::db::Access::color_name(*this)) {
      // The name is kept as book, then $, then color, as setColor() joins it; setNames() takes the
      // color name first. A name without $ is passed over.
      auto sep = name->find(L'$');
      if (sep != std::wstring::npos) c.setNames(name->substr(sep + 1).c_str(), name->substr(0, sep).c_str());
    }
    return c;
  }
  // 257 is the index under which setColor() keeps the color "none".
  if (colorIndex_ == 257) c.setColorMethod(BmCm::kNone);
  else c.setColorIndex(colorIndex_);
  return c;
}

// Goes through color(), so for an RGB color this is the index BmCmColor reports, not the stored
// colorIndex_.
std::int16_t BmDbEntity::colorIndex() const { return color().colorIndex(); }

// Index, RGB value and name are worked out once, before any entity is touched, and are then set
// together, so no part of an earlier color stays behind.
Brim::ErrorStatus BmDbEntity::setColor(const BmCmColor& color, bool doSubents) {
  std::int16_t index = color.isNone() ? 257 : color.colorIndex();
  std::uint32_t true_color = color.isByColor() ? (color.rgb() | 0x1000000u) : 0;
  const std::wstring* name = nullptr;
  if (color.isByColor() && color.hasBookName()) {
    // A book name is kept in the store's interned strings, so an entity outside a database cannot
    // take one.
    if (!db_) return Brim::eNotInDatabase;
    name = brimlo::db::store_of(*db_).intern(color.bookName() + L"$" + color.colorName());
  }
  return applyToAll(doSubents, [&](BmDbEntity& e) {
    const BmDbEntity& read = e;
    // Names are compared by pointer, which relies on intern() returning the same string for equal
    // text.
    if (e.colorIndex_ == index && e.trueColor_ == true_color && brimlo::db::Access::color_name(read) == name) return;
    e.colorIndex_ = index;
    e.trueColor_ = true_color;
    brimlo::db::Access::color_name(e) = name;
    e.changed_ |= kChangedColor;
  });
}

// BmCmColor decides which indexes are valid. Setting goes through setColor(), so an earlier RGB
// value and book name are replaced as well.
Brim::ErrorStatus BmDbEntity::setColorIndex(std::int16_t index, bool doSubents) {
  BmCmColor c;
  if (!c.setColorIndex(index)) return Brim::eInvalidInput;
  return setColor(c, doSubents);
}

std::wstring BmDbEntity::linetype() const { return linetype_ ? linetype_->name() : std::wstring(L"ByLayer"); }

// No linetype record means ByLayer: linetype() gives that name, and this gives the database's own
// ByLayer record, or a null id outside a database.
BmDbObjectId BmDbEntity::linetypeId() const {
  if (linetype_) return linetype_->objectId();
  return db_ ? db_->byLayerLinetype() : BmDbObjectId();
}

// Follows the same checks as setLayer() by id, and the name overload ends here too.
Brim::ErrorStatus BmDbEntity::setLinetype(BmDbObjectId linetypeId, bool doSubents) {
  auto* record = BmDbLinetypeTableRecord::cast(Access::object(linetypeId));
  if (!record) return Brim::eInvalidInput;
  if (db_ && record->database() != db_) return Brim::eWrongDatabase;
  if (record->isErased()) return Brim::eWasErased;
  return applyToAll(doSubents, [&](BmDbEntity& e) {
    if (e.linetype_ == record) return;
    e.linetype_ = record;
    e.changed_ |= kChangedLinetype;
  });
}

Brim::ErrorStatus BmDbEntity::setLinetype(const wchar_t* linetypeName, bool doSubents) {
  if (!linetypeName) return Brim::eInvalidInput;
  if (!db_) return Brim::eNotInDatabase;
  BmDbLinetypeTableRecord* record = brimlo::db::store_of(*db_).linetype_named(linetypeName);
  if (!record) return Brim::eKeyNotFound;
  return setLinetype(record->objectId(), doSubents);
}

Brim::ErrorStatus BmDbEntity::setTransparency(const BmCmTransparency& transparency, bool doSubents) {
  if (transparency.isInvalid()) return Brim::eInvalidInput;
  return applyToAll(doSubents, [&](BmDbEntity& e) {
    if (e.transparency_ == transparency) return;
    e.transparency_ = transparency;
    e.changed_ |= kChangedTransparency;
  });
}

Brim::ErrorStatus BmDbEntity::setLineWeight(BmDb::LineWeight weight, bool doSubents) {
  if (!BmDb::isValidLineWeight(weight)) return Brim::eInvalidInput;
  return applyToAll(doSubents, [&](BmDbEntity& e) {
    if (e.lineWeight_ == weight) return;
    e.lineWeight_ = weight;
    e.changed_ |= kChangedLineWeight;
  });
}

// Block references.

BmDbObjectId BmDbBlockReference::blockTableRecord() const {
  return db_ ? BmDbObjectId(brimlo::db::store_of(*db_).find(block_)) : BmDbObjectId();
}

// The ids are copied into the iterator, so later changes to attributes_ do not disturb a walk
// under way. Erased attributes are copied too; step() passes over them. The caller owns the
// iterator.
BmDbObjectIterator* BmDbBlockReference::attributeIterator() const {
  std::vector<BmDbObjectId> ids;
  ids.reserve(attributes_.size());
  for (BmDbAttribute* a : attributes_) ids.push_back(a->objectId());
  return new BmDbObjectIterator(std::move(ids));
}

// The pointer is cleared first, so it is null when there is no end marker. Otherwise the result is
// that of opening the marker in the given mode.
Brim::ErrorStatus BmDbBlockReference::openSequenceEnd(BmDbSequenceEnd*& end, BmDb::OpenMode mode) {
  end = nullptr;
  if (!seqend_) return Brim::eKeyNotFound;
  return bmdbOpenObject(end, seqend_->objectId(), mode);
}

void BmDbObjectIterator::skip() {
  while (index_ < ids_.size() && ids_[index_].isErased()) ++index_;
}

// Stepping at the end does nothing, so index_ does not run past the list.
void BmDbObjectIterator::step() {
  if (done()) return;
  ++index_;
  skip();
}

// Old-style polylines.

std::vector<BmDbObjectId> BmDbPolylineBase::vertexIds() const {
  std::vector<BmDbObjectId> ids;
  for (BmDbVertex* v : vertices_) ids.push_back(v->objectId());
  return ids;
}

Brim::ErrorStatus BmDbPolylineBase::openSequenceEnd(BmDbSequenceEnd*& end, BmDb::OpenMode mode) {
  end = nullptr;
  if (!seqend_) return Brim::eKeyNotFound;
  return bmdbOpenObject(end, seqend_->objectId(), mode);
}

// Appends to the list without clearing it: the vertices in order, then the end marker if there is
// one. applyToAll uses this to reach them.
void BmDbPolylineBase::subentities(std::vector<BmDbEntity*>& out) const {
  out.insert(out.end(), vertices_.begin(), vertices_.end());
  if (seqend_) out.push_back(seqend_);
}

// Viewports.

Brim::ErrorStatus BmDbViewport::getFrozenLayerList(BmDbObjectIdArray& ids) const {
  ids.removeAll();
  if (!db_) return Brim::eOk;
  for (std::uint64_t h : frozen_) {
    BmDbObject* o = brimlo::db::store_of(*db_).find(h);
    // A handle that finds nothing, or something other than a layer, is left out of the list but
    // stays in frozen_.
    if (o && o->isKindOf(BmDbLayerTableRecord::desc())) ids.append(o->objectId());
  }
  return Brim::eOk;
}

bool BmDbViewport::isLayerFrozenInViewport(BmDbObjectId layerId) const {
  // Handles name objects of this drawing only.
  if (!Access::object(layerId) || layerId.database() != db_) return false;
  for (std::uint64_t h : frozen_)
    if (h == layerId.handle().value()) return true;
  return false;
}

Brim::ErrorStatus BmDbViewport::freezeLayersInViewport(const BmDbObjectIdArray& layerIds) {
  if (Brim::ErrorStatus s = assertWriteEnabled(); s != Brim::eOk) return s;
  // All ids are checked before the first is added, so one bad id leaves the viewport as it was.
  for (const BmDbObjectId& id : layerIds) {
    if (!BmDbLayerTableRecord::cast(Access::object(id)) || id.database() != db_) return Brim::eInvalidInput;
  }
  for (const BmDbObjectId& id : layerIds) {
    // The test sees layers added earlier in this loop, so a repeated id is added once: with A
    // frozen, the ids A, B, B add a single B.
    if (isLayerFrozenInViewport(id)) continue;
    brimlo::db::store_of(*db_).materialize(Access::object(id));  // a layer only implied by entities needs its handle now
    frozen_.push_back(id.handle().value());
    changed_ |= kChangedFrozen;
  }
  return Brim::eOk;
}

Brim::ErrorStatus BmDbViewport::thawLayersInViewport(const BmDbObjectIdArray& layerIds) {
  if (Brim::ErrorStatus s = assertWriteEnabled(); s != Brim::eOk) return s;
  for (const BmDbObjectId& id : layerIds) {
    if (!BmDbLayerTableRecord::cast(Access::object(id)) || id.database() != db_) return Brim::eInvalidInput;
  }
  for (const BmDbObjectId& id : layerIds) {
    // A layer that is not frozen is passed over without an error. The loop must stop after the
    // erase, which invalidates the iterator.
    for (auto it = frozen_.begin(); it != frozen_.end(); ++it)
      if (*it == id.handle().value()) {
        frozen_.erase(it);
        changed_ |= kChangedFrozen;
        break;
      }
  }
  return Brim::eOk;
}

Brim::ErrorStatus BmDbViewport::thawAllLayersInViewport() {
  if (Brim::ErrorStatus s = assertWriteEnabled(); s != Brim::eOk) return s;
  // The mark has to be decided before the list is cleared; thawing an empty list leaves the
  // viewport unmarked.
  if (!frozen_.empty()) changed_ |= kChangedFrozen;
  frozen_.clear();
  return Brim::eOk;
}
