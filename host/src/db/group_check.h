// group_check.h - whether an undo group changed the drawing at all: the
// layers and tables it opened for writing and the current layer, as they
// stood at its first change, compared with how it leaves them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "brimlo/bm_cm_color.h"
#include "brimlo/bm_cm_transparency.h"
#include "brimlo/bm_db_line_weight.h"
#include "db/units.h"

class BmDbObject;
class BmDbLayerTableRecord;

namespace brimlo::db {

struct Store;

/// The modelled state of a layer record that a group may set and put back.
struct LayerState {
  std::wstring name;
  std::int16_t flags = 0;
  bool off = false, plottable = true, erased = false;
  BmCmColor color;
  const BmDbObject* linetype = nullptr;
  std::uint64_t plot_style = 0;
  BmDb::LineWeight line_weight = BmDb::kLnWtByLwDefault;
  BmCmTransparency transparency;
  std::uint32_t changed = 0;
  bool operator==(const LayerState& other) const;
};

/// Kept by the store while an undo group is open and has changed something.
/// Any object other than a layer record or a symbol table opened for writing
/// makes the group a change without further checks, unless the group made it
/// and erased it again (a linetype copied for a translation that mapped nothing).
class GroupCheck {
 public:
  /// Starts at a group's first change.
  void begin(const Store& store);
  /// Notes an object about to be opened for writing (null: the current layer or a header value).
  void note(BmDbObject* object);
  /// True when the group left every noted object and the current layer as it
  /// found them; their change marks are then put back too.
  bool unchanged(const Store& store);
  void end() { active_ = false; }

 private:
  bool active_ = false;
  bool other_ = false;
  /// Whether the group made it: its handle is past those the group found.
  bool made_here(const BmDbObject& object) const;
  /// The records of a table, leaving out those the group made and erased.
  std::size_t kept_records(BmDbObject* table) const;

  const BmDbLayerTableRecord* clayer_ = nullptr;
  DrawingUnits units_;
  std::uint64_t first_new_handle_ = 0;
  std::unordered_set<BmDbObject*> made_;
  std::unordered_map<BmDbLayerTableRecord*, LayerState> layers_;
  std::unordered_map<BmDbObject*, std::pair<std::size_t, std::uint32_t>> tables_;  ///< record count, changes
};

}  // namespace brimlo::db
