// current_form.h - bringing a drawing that was read to what an AC1032 file
// holds: objects of older releases in their current form, and the defects
// some writers leave repaired, each kind of change noted with its count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimlo::db {
class Store;
}

namespace brimlo::dxf::current {

/// One line per kind of conversion or repair, naming what and how many.
using Notes = std::vector<std::string>;

/// A drawing whose model-space block record goes by another name (an
/// anonymous *U name, its true name only in extended data or given by the
/// Model layout's link) gets the record and its BLOCK renamed, and their
/// entities are written in ENTITIES, where readers look for them.
void name_model_space(db::Store& store, Notes& notes);

/// Repairs what a strict reader refuses in any drawing (a BLOCK without a
/// name, a table record lacking its own subclass marker, a 3DLINE) and,
/// for a file of an older release, converts what the current format keeps
/// otherwise: point coordinates apart (10, 11, 20, 21) and MTEXT columns
/// made of linked MTEXT entities.
void bring_to_current(db::Store& store, bool older_release, Notes& notes);

/// "1 entity", "3 entities".
std::string count_of(std::size_t n, std::string_view one, std::string_view many);

}  // namespace brimlo::dxf::current
