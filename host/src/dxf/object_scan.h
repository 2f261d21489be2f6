// object_scan.h - what the database reads in an object's text: its extended
// data, one of its values, the names an entity uses.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "db/format.h"
#include "db/store.h"

namespace brimlo::db {
class UnloadedEntities;
}

namespace brimlo::dxf {

class TagView;

/// The items of the extended data that stand at the end of an object's text.
std::vector<db::XdataItem> xdata_from_text(std::string_view object_text);
/// The value of the first pair of that code before the extended data.
std::optional<std::string_view> value_of(std::string_view object_text, int code);
/// Text styles an entity's text names (when styles) and the blocks a
/// dimension's text draws with (when blocks), before its extended data.
void names_in_entity(std::string_view entity_text, bool styles, bool blocks,
                     const std::function<void(db::NamedIn, std::string_view)>& found);
/// Notes the handle and the names of one object that a partial read keeps as text.
void note_unloaded(db::UnloadedEntities& unloaded, const TagView& view);

}  // namespace brimlo::dxf
