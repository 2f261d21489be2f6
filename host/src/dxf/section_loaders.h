// section_loaders.h - loading the objects of each section into the store:
// the header's variables, the tables with their records, the blocks with
// their entities, the entities and the objects. Each starts with the
// section's "0 SECTION" object current in the cursor and ends on its ENDSEC.
#pragma once

#include <string_view>

namespace brimlo::dxf {

struct LoadContext;

/// The header; its text, rid of ENDSECs standing in its middle, is `text`.
[[nodiscard]] bool load_header(LoadContext& ctx, std::string_view& text);
[[nodiscard]] bool load_tables(LoadContext& ctx);
[[nodiscard]] bool load_blocks(LoadContext& ctx);
[[nodiscard]] bool load_entities(LoadContext& ctx);
[[nodiscard]] bool load_objects(LoadContext& ctx);
/// A section the host does not model (CLASSES, or one it does not know): kept as text.
[[nodiscard]] bool skip_section(LoadContext& ctx);

}  // namespace brimlo::dxf
