// object_fields.h - the field loader: reads the modelled fields of an object
// from its split tags, leaving names it cannot resolve yet for later.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "dxf/spelling_cache.h"
#include "dxf/tag_view.h"
#include "dxf/values.h"

namespace brimlo::db {
class Store;
}

namespace brimlo::dxf {

/// Names that could not be resolved while reading, resolved at the end.
struct Pending {
  std::vector<std::pair<BmDbBlockReference*, std::wstring>> block_names;
  /// References whose block record was found by its spelling while reading;
  /// their handles are taken once the records' own are final.
  std::vector<std::pair<BmDbBlockReference*, BmDbSymbolTableRecord*>> block_records;
  std::vector<std::pair<BmDbEntity*, std::wstring>> layer_names;
  std::vector<std::pair<BmDbEntity*, std::wstring>> linetype_names;
  std::vector<std::pair<BmDbLayerTableRecord*, std::wstring>> layer_linetypes;
  std::wstring block_begin_name;  ///< group 2 of the last BLOCK read
  /// The layer (or linetype) found for each spelling of a name in the text
  /// read (null: none yet), so that each spelling is converted and looked up once.
  SpellingCache<BmDbLayerTableRecord> layers_by_spelling;
  SpellingCache<BmDbLinetypeTableRecord> linetypes_by_spelling;
  SpellingCache<BmDbSymbolTableRecord> blocks_by_spelling;
};

/// Reads the modelled fields; false with a reason on a malformed value.
/// `places`, when known, are the common places of the view's body.
bool load_fields(BmDbObject& object, const TagView& view, db::Store& store, Pending& pending, std::string& reason,
                 const CommonPlaces* places = nullptr);

/// Reads an entity's modelled values again from its own text, as the reader
/// read them; its layer stays as it stands (the caller knows it).
void reload_entity(db::Store& store, BmDbEntity& entity);

/// An object made from DXF text (its "0" pair first) as the reader makes
/// those it reads: class, type, span, owner, fields and the applications of
/// its extended data, with that handle when not 0. The store owns it; null
/// when the text holds no object.
BmDbObject* object_from_text(std::string_view text, db::Store& store, Pending& pending, std::uint64_t handle = 0);

}  // namespace brimlo::dxf
