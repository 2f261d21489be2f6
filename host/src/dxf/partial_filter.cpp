// partial_filter.cpp - leaving entities out of a partial read.
#include "dxf/partial_filter.h"

#include <algorithm>

#include "db/access.h"
#include "db/store.h"
#include "dxf/load_context.h"
#include "dxf/object_scan.h"
#include "dxf/object_types.h"
#include "dxf/reader.h"
#include "support/text.h"

namespace brimlo::dxf {

std::string_view child_type_of(std::string_view type) {
  return type == "INSERT" ? "ATTRIB" : type == "POLYLINE" ? "VERTEX" : "";
}

bool PartialFilter::leaves_out(const Place& place) {
  const ObjectSpan& o = ctx_.cursor.current();
  TagView& view = ctx_.view;
  view.split(o.type, o.tags);
  // An entity without a handle loads, to be given one; a malformed one is reported by loading it.
  if (!view.identity_ok() || view.handle() == 0 || !models_entity(view)) return false;
  const db::Store& store = ctx_.store;
  // A given list of handles decides alone, without regard to owner or layer. It must be sorted
  // ascending for the binary search.
  if (ctx_.filter->unloaded)
    return std::binary_search(ctx_.filter->unloaded->begin(), ctx_.filter->unloaded->end(), view.handle());
  if (place.by_owner && view.owner() != 0) {
    auto* owner_block = BmDbBlockTableRecord::cast(store.find(view.owner()));
    if (!owner_block || !store.entities_in_entities_section(owner_block)) return false;
  }
  const RawTag* layer = view.common(8);
  // An entity without a layer tag counts as on layer "0", the default in DXF.
  if (store.contents().unloaded->loads_layer(text::widen(layer ? layer->value : "0"))) return false;
  return children_have_handles();
}

bool PartialFilter::children_have_handles() const {
  std::string_view child_type = child_type_of(ctx_.cursor.current().type);
  // next_type() is also "" once the text ends, so an empty child type must not reach the
  // comparison below.
  if (child_type.empty()) return true;
  // The copy moves ahead while the context's cursor stays on the owner; a fault met on the way is
  // recorded in the copy only.
  SpanCursor ahead = ctx_.cursor;
  TagView view;
  while (ahead.next_type() == child_type || ahead.next_type() == "SEQEND") {
    if (!ahead.advance()) return true;  // reported when read
    view.split(ahead.current().type, ahead.current().tags);
    if (view.identity_ok() && view.handle() == 0) return false;
    if (ahead.current().type == "SEQEND") break;
  }
  return true;
}

// Takes from an entity kept as text what the rest of the load still needs of it: its handle for
// the maximum, its application names and the names it uses.
bool PartialFilter::note() {
  const ObjectSpan& o = ctx_.cursor.current();
  TagView& view = ctx_.view;
  view.split(o.type, o.tags);
  if (!view.identity_ok()) {
    ctx_.cursor.fail_object(Brim::eBadDxfValue, "malformed handle in " + std::string(o.type));
    return false;
  }
  ctx_.max_handle = std::max(ctx_.max_handle, view.handle());
  ctx_.note_apps(view.xdata());
  note_unloaded(*ctx_.store.filling().unloaded, view);
  return true;
}

bool PartialFilter::keep(const Place& place) {
  SpanCursor& cursor = ctx_.cursor;
  // Taken before the loop, which moves the current object on to the last child.
  std::uint64_t start = cursor.current().offset;
  std::string_view child_type = child_type_of(cursor.current().type);
  if (!note()) return false;
  // Attributes and vertices go with their owner, whatever their layers.
  while (!child_type.empty() && (cursor.next_type() == child_type || cursor.next_type() == "SEQEND")) {
    if (!cursor.advance() || !note()) return false;
    if (cursor.current().type == "SEQEND") break;
  }
  // The text is one unbroken piece: an INSERT at offset 1000 whose SEQEND is followed by an object
  // at 1600 is kept as 600 bytes, its attributes included.
  ctx_.store.filling().unloaded->keep(place.sequence, place.after, cursor.text().substr(start, cursor.next_offset() - start));
  return true;
}

}  // namespace brimlo::dxf
