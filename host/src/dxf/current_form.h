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

/// The release a drawing was read from, as far as its conversion goes.
struct Source {
  bool before_r2000 = false;  ///< R12 to R14: upgraded object by object
  bool before_r2018 = false;  ///< MTEXT columns are MTEXT entities of their own
};

/// Repairs what a strict reader refuses in any drawing (a BLOCK without a
/// name, a table record lacking its own subclass marker); converts the
/// linked column MTEXTs of a file before R2018 and, in one before R2000,
/// the 3DLINE and point coordinates apart (10, 11, 20, 21) of old writers.
void bring_to_current(db::Store& store, Source source, Notes& notes);

/// "1 entity", "3 entities".
std::string count_of(std::size_t n, std::string_view one, std::string_view many);

}  // namespace brimlo::dxf::current
