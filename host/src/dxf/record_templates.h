// record_templates.h - the text a new record starts from, before its modelled
// fields are written into it.
#pragma once

#include <string>

#include "brimlo/brimlo_db.h"

namespace brimlo::dxf {

/// DXF text of a new record of that class (handle and owner are filled in
/// when written); empty for a class without one: layers, linetypes, text
/// styles and registered applications have templates.
std::string record_template(const BmDbSymbolTableRecord& record);

}  // namespace brimlo::dxf
