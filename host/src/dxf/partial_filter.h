// partial_filter.h - the partial-load filter: which entities of model space
// and the layouts a partial read leaves out, and keeping those as the file's
// text in their place, with the names they use.
#pragma once

#include "brimlo/brimlo_db.h"

namespace brimlo::dxf {

struct LoadContext;

/// Where an entity left unloaded is kept: the sequence it is written in
/// (null: the ENTITIES section) and the loaded entity before it there.
struct Place {
  const BmDbBlockTableRecord* sequence;
  const BmDbEntity* after;
  /// In ENTITIES: only entities staying there are left out; those of other
  /// blocks (and of a missing owner) load, to move or be repaired.
  bool by_owner = false;
};

class PartialFilter {
 public:
  explicit PartialFilter(LoadContext& context) : ctx_(context) {}

  /// Whether the filter leaves out the entity current in the cursor, with
  /// the attributes or vertices that follow it.
  bool leaves_out(const Place& place);
  /// Keeps the current entity and the attributes or vertices after it as
  /// text at the place; the cursor ends on the last of them.
  [[nodiscard]] bool keep(const Place& place);

 private:
  /// Whether the attributes or vertices after the current entity all have
  /// handles, looked at without reading them into the cursor; those lacking
  /// one are given one on loading, so their owner must load.
  bool children_have_handles() const;
  [[nodiscard]] bool note();

  LoadContext& ctx_;
};

/// The type of the objects that follow an entity of that type as its own
/// (ATTRIB after INSERT, VERTEX after POLYLINE); "" when none do.
std::string_view child_type_of(std::string_view type);

}  // namespace brimlo::dxf
