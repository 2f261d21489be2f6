// selection_sets.cpp - selection sets of the current drawing and the entity
// names they hand out: {handle, drawing}, so that a stale name is refused
// instead of followed.
#include <cwchar>

#include "brimlo/bm_ed.h"
#include "brimlo/bm_ut_text.h"
#include "brimlo/brimlo_db.h"
#include "db/access.h"
#include "db/store.h"
#include "editor/document.h"
#include "editor/host_services.h"

using brimlo::editor::Document;
using brimlo::editor::host_services;
using brimlo::editor::HostServices;

namespace {

// Builds selection sets over the current drawing and converts between object ids and entity names.
// A set lives in its document under a number, and its name pairs that number with a tag made from
// the document's address; an entity name pairs a handle with the same tag. Each use of a name
// first looks the tag up among the open documents, then the number or handle in the document
// found, so a name whose drawing has closed is not followed.
std::int64_t tag_of(const Document* doc) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(doc)); }

// Compares the tag with the open documents and does not turn it back into a pointer, as the
// drawing it stood for may be gone. A zeroed name matches no document.
Document* document_of(std::int64_t tag) {
  HostServices* s = host_services();
  if (!s) return nullptr;
  for (const auto& d : s->documents())
    if (tag_of(d.get()) == tag) return d.get();
  return nullptr;
}

/// Whether an entity passes the filter: every group 8 item must match its
/// layer (wildcards allowed); other groups are not filtered on.
bool passes(const BmDbEntity& entity, const resbuf* filter) {
  // Items are combined with "and": with "A*" and "*1" layer A1 passes and A2 does not. A null
  // filter passes every entity.
  for (const resbuf* rb = filter; rb; rb = rb->rbnext) {
    if (rb->restype != 8 || !rb->resval.rstring) continue;
    if (bmutWcMatchEx(entity.layer().c_str(), rb->resval.rstring, true) != RTNORM) return false;
  }
  return true;
}

// The pointer leads into the document's own map and holds until that set is erased. doc is set
// even when the drawing is open but has no such set.
std::vector<BmDbObjectId>* selection(const bm_name ss, Document*& doc) {
  doc = document_of(ss[1]);
  if (!doc) return nullptr;
  auto it = doc->selections().find(ss[0]);
  return it == doc->selections().end() ? nullptr : &it->second;
}

}  // namespace

int bmedSSGet(const wchar_t* mode, const void*, const void*, const resbuf* filter, bm_name ss) {
  HostServices* s = host_services();
  if (!ss || !mode || !s || !s->current()) return RTERROR;
  ss[0] = ss[1] = 0;
  std::wstring m(mode);
  // Only the mode that searches the whole drawing is taken; the two point arguments are ignored.
  if (m != L"_X" && m != L"X" && m != L"x" && m != L"_x") return RTERROR;
  Document* doc = s->current();
  std::vector<BmDbObjectId> ids;
  for (BmDbBlockTableRecord* block : brimlo::db::store_of(doc->db()).contents().blocks) {
    // Only layout blocks are searched, so entities inside other block definitions are not
    // selected.
    if (block->isErased() || !block->isLayout()) continue;
    BmDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) != Brim::eOk) continue;
    for (; !it->done(); it->step()) {
      BmDbEntity* entity = nullptr;
      if (it->getEntity(entity, BmDb::kForRead) != Brim::eOk) continue;
      // The id is kept, not the pointer, because the entity is closed again before the next step.
      if (passes(*entity, filter)) ids.push_back(entity->objectId());
      entity->close();
    }
    delete it;
  }
  // Nothing found is an error, not an empty set: no number is used up and the name stays zero.
  if (ids.empty()) return RTERROR;
  std::int64_t number = doc->next_selection();
  doc->selections()[number] = std::move(ids);
  ss[0] = number;
  ss[1] = tag_of(doc);
  return RTNORM;
}

int bmedSSLength(const bm_name ss, std::int32_t* length) {
  Document* doc;
  auto* ids = ss ? selection(ss, doc) : nullptr;
  if (!ids || !length) return RTERROR;
  *length = static_cast<std::int32_t>(ids->size());
  return RTNORM;
}

int bmedSSName(const bm_name ss, std::int32_t index, bm_name entity) {
  Document* doc;
  auto* ids = ss ? selection(ss, doc) : nullptr;
  // With three entities the valid indexes are 0 to 2.
  if (!ids || !entity || index < 0 || static_cast<std::size_t>(index) >= ids->size()) return RTERROR;
  return bmdbGetAdsName(entity, (*ids)[index]) == Brim::eOk ? RTNORM : RTERROR;
}

int bmedSSFree(const bm_name ss) {
  Document* doc;
  if (!ss || !selection(ss, doc)) return RTERROR;
  // From here on the name finds no set, so a second call with it returns RTERROR.
  doc->selections().erase(ss[0]);
  return RTNORM;
}

Brim::ErrorStatus bmdbGetAdsName(bm_name entity, BmDbObjectId id) {
  if (!entity) return Brim::eNullObjectPointer;
  entity[0] = entity[1] = 0;
  if (id.isNull()) return Brim::eNullObjectId;
  HostServices* s = host_services();
  if (!s) return Brim::eNoDatabase;
  for (const auto& d : s->documents()) {
    // Only databases of open documents have a tag to give; an id from another database ends in
    // eWrongDatabase with a zeroed name.
    if (&d->db() != id.database()) continue;
    entity[0] = static_cast<std::int64_t>(id.handle().value());
    entity[1] = tag_of(d.get());
    return Brim::eOk;
  }
  return Brim::eWrongDatabase;
}

Brim::ErrorStatus bmdbGetObjectId(BmDbObjectId& id, const bm_name entity) {
  id = BmDbObjectId();
  if (!entity) return Brim::eNullObjectPointer;
  Document* doc = document_of(entity[1]);
  if (!doc) return Brim::eWrongDatabase;
  // The handle is looked up afresh on each call, so an object the store no longer finds gives
  // eKeyNotFound.
  BmDbObject* object = brimlo::db::store_of(doc->db()).find(static_cast<std::uint64_t>(entity[0]));
  if (!object) return Brim::eKeyNotFound;
  id = object->objectId();
  return Brim::eOk;
}

int bmdbEntUpd(const bm_name entity) {
  BmDbObjectId id;
  // The name must lead to an entity; another kind of object, such as a layer, fails the cast.
  if (bmdbGetObjectId(id, entity) != Brim::eOk || !BmDbEntity::cast(brimlo::db::Access::object(id))) return RTERROR;
  bmedUpdateDisplay();
  return RTNORM;
}
