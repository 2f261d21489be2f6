// legacy_subclasses.h - which subclass each group code of an R12 entity or
// table record belongs to, for giving such objects their subclass markers.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "dxf/tag_view.h"

namespace brimlo::dxf::legacy {

/// One subclass of an object: its marker and the group codes it holds.
struct Subclass {
  std::string_view marker;
  std::span<const int> codes;  ///< sorted
  bool rest = false;           ///< also takes every code no subclass names
};

/// The subclasses of a type in file order; entities have "AcDbEntity" first
/// (not listed), holding the common entity codes.
struct Subclasses {
  std::array<Subclass, 3> list{};
  std::size_t count = 0;
  bool entity = false;

  /// Index of the subclass that takes `code`; `count` when none does (codes
  /// of unknown types, which follow the entity's common codes).
  std::size_t place(int code) const;
};

/// The kind of polyline that owns a vertex, which decides the vertex's subclass.
enum class VertexOwner { kNone, k2d, k3d, kPolygonMesh, kPolyFaceMesh };

/// The subclasses of an object of `type` (an entity type or a table-record
/// type) whose tags, without the "0" pair, are `tags`.
Subclasses subclasses_of(std::string_view type, const std::vector<RawTag>& tags, VertexOwner owner);

/// Whether `type` is the type of a table record.
bool is_record_type(std::string_view type);
/// The subclass marker of a table record of `type` after "AcDbSymbolTableRecord"; "" for other types.
std::string_view record_marker(std::string_view type);

}  // namespace brimlo::dxf::legacy
