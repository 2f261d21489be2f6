// object_text.h - DXF text for objects the reader adds or repairs: made from
// pairs in the drawing's line style, or an object's own text edited.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "dxf/tag_edit.h"

namespace brimlo::db {
class Store;
}

namespace brimlo::dxf {

using Pairs = std::vector<std::pair<int, std::string>>;

/// The pairs as the drawing writes them.
std::string text_of(const db::Store& store, const Pairs& pairs);

/// Replaces an object's text by its edited tags; the object then reads as
/// written from that text (its changes stand).
void edit_text(db::Store& store, BmDbObject& object, const std::function<void(TagEdit&)>& edit);

/// The name of a table (group 2 of its text).
std::string_view table_name(const BmDbSymbolTable& table);

/// Adds an object made from the pairs under a new handle (the pairs' own
/// code 5 is replaced) and owner; null when the pairs make none.
BmDbObject* add_object(db::Store& store, Pairs pairs, std::uint64_t owner);

}  // namespace brimlo::dxf
