// legacy_upgrade.h - turns a drawing read from an R12, R13 or R14 file into
// what an AC1032 file holds: subclass markers, owners, block records, layouts
// and plot styles.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "brimlo/brimlo_db.h"

namespace brimlo::db {
class Store;
}

namespace brimlo::dxf {
struct Pending;
}

namespace brimlo::dxf::legacy {

enum class Generation {
  kCurrent,  ///< AC1015 and later: nothing to do
  kR13,      ///< R13 and R14: subclass markers and block records, no layouts
  kR12,      ///< R12 and before: none of these
};

/// The generation of a file of that release; "" (a file naming none) is R12.
Generation generation_of(std::string_view release);

/// The name an R12 block goes by once upgraded: $MODEL_SPACE and $PAPER_SPACE
/// become the model and paper space.
std::wstring block_name(std::wstring_view name);

/// Makes an object from DXF text as the reader makes the objects it reads
/// (a handle is given when the reader gives those lacking one theirs).
/// Tables ("0 TABLE") join the drawing's tables; records are not yet in one.
using MakeObject = std::function<BmDbObject*(std::string text)>;

/// A record, and the block table when missing, for a block of an R12 file.
BmDbBlockTableRecord* add_block_record(db::Store& store, std::wstring_view name, const MakeObject& make);

/// For an R12 drawing, before its entities are placed in blocks: the tables,
/// records and model and paper space it may lack, and layers its entities
/// name but its layer table lacks.
void add_missing_structure(db::Store& store, Pending& pending, const MakeObject& make);

/// Once the drawing is read and every object has a handle: gives each object
/// what an AC1032 file holds (an R12 object its new text), adds the layouts,
/// dictionaries and plot style, and makes the drawing's release AC1032. The
/// reader's passes then bring every drawing to the current form (see
/// current_form.h and load_passes.h).
void upgrade(db::Store& store, Generation generation);

}  // namespace brimlo::dxf::legacy
