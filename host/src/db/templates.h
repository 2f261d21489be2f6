// templates.h - the text a new object starts from, before its modelled
// fields are written into it.
#pragma once

#include <string>

#include "brimlo/brimlo_db.h"

namespace brimlo::db {

/// Set on a table whose number of records changed.
inline constexpr std::uint32_t kChangedTableCount = 1u << 8;

/// DXF text of a new record of that class (handle and owner are filled in
/// when written).
std::string record_template(const BmDbSymbolTableRecord& record);
/// Layers, linetypes, text styles and registered applications have templates.
bool has_record_template(const BmDbSymbolTableRecord& record);

}  // namespace brimlo::db
