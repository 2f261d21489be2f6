// legacy_subclasses.cpp - the subclasses of R12 entity and table-record types
// and the group codes each holds.
#include "dxf/legacy_subclasses.h"

#include <algorithm>

#include "dxf/names.h"
#include "dxf/object_types.h"

namespace brimlo::dxf::legacy {

namespace {

namespace n = names;

// Decides under which subclass marker each group code of an R12 object belongs. subclasses_of
// picks a short list of subclasses by type and, for inserts, polylines, vertices and dimensions,
// also by flags in the tags. Subclasses::place then maps a single code to one entry of that list.
// An entry made by holding claims just the codes it names, and one made by rest takes what is left
// over. The list is in file order, which is not the order of precedence.
constexpr int kNone[] = {0};
// An array cannot have zero elements, so this views none of kNone's one. A subclass holding it
// contributes its marker and receives no codes.
constexpr std::span<const int> kNothing(kNone, 0);
// This and the code tables below must stay ascending, because place uses a binary search on them.
constexpr int kArcCodes[] = {50, 51};
constexpr int kTextTailCodes[] = {73};
constexpr int kAttdefCodes[] = {2, 3, 70, 73, 74, 280};
constexpr int kAttribCodes[] = {2, 70, 73, 74, 280};
// The insertion point for clones (12) and the oblique angle (52) stay with the
// common dimension codes, where readers look for them.
constexpr int kDimensionCodes[] = {1,  2,  3,  10, 11, 12, 20, 21, 22,  30,  31,  32, 41, 42,
                                   51, 52, 53, 70, 71, 72, 73, 74, 75, 210, 220, 230, 280};

constexpr Subclass rest(std::string_view marker) { return {marker, kNothing, true}; }
constexpr Subclass holding(std::string_view marker, std::span<const int> codes) { return {marker, codes, false}; }

struct Simple {
  std::string_view type;
  std::string_view marker;
};

// Entity types whose codes all go to one subclass.
constexpr Simple kSimpleEntities[] = {
    {"LINE", n::kSubclassLine},     {"POINT", n::kSubclassPoint},       {"CIRCLE", n::kSubclassCircle},
    {"TRACE", n::kSubclassTrace},   {"SOLID", n::kSubclassTrace},       {"3DFACE", n::kSubclassFace},
    {"SHAPE", n::kSubclassShape},   {"BLOCK", n::kSubclassBlockBegin},  {"ENDBLK", n::kSubclassBlockEnd},
    {"VIEWPORT", n::kSubclassViewport}, {"3DLINE", n::kSubclassLine},
};

// The first match before the extended data (1001) counts. A missing code reads as 0, so callers
// cannot tell it from a written 0.
int flags_of(const std::vector<RawTag>& tags, int code) {
  for (const RawTag& t : tags) {
    if (t.code == 1001) break;
    if (t.code == code) return static_cast<int>(int_or(t.value, 0));
  }
  return 0;
}

// The order of the tests decides when several bits are set. Flags 9 (8 + 1) give a 3D polyline,
// and 1 alone falls through to 2D.
std::string_view polyline_marker(int flags) {
  if (flags & 64) return n::kSubclassPolyFaceMesh;
  if (flags & 16) return n::kSubclassPolygonMesh;
  if (flags & 8) return n::kSubclass3dPolyline;
  return n::kSubclass2dPolyline;
}

// Types 0, 1 and 7 come out as aligned; for 0, subclasses_of adds the rotated marker after it.
std::string_view dimension_marker(int type) {
  switch (type) {
    case 2: return n::kSubclassAngularDimension;
    case 3: return n::kSubclassDiametricDimension;
    case 4: return n::kSubclassRadialDimension;
    case 5: return n::kSubclass3PointAngularDimension;
    case 6: return n::kSubclassOrdinateDimension;
    default: return n::kSubclassAlignedDimension;
  }
}

// Does not check the length: the array has room for three entries.
Subclasses entity(std::initializer_list<Subclass> list) {
  Subclasses s;
  s.entity = true;
  for (const Subclass& c : list) s.list[s.count++] = c;
  return s;
}

Subclasses vertex(VertexOwner owner, int flags) {
  // A known owner overrides the flags. Otherwise 192 (128 + 64) gives a polyface mesh, 64 alone a
  // polygon mesh and 32 alone a 3D polyline.
  if (owner == VertexOwner::kNone) {
    // Without its polyline the vertex flags tell, as when the drawing is read.
    if (flags & 64) owner = (flags & 128) ? VertexOwner::kPolyFaceMesh : VertexOwner::kPolygonMesh;
    else if (flags & 128) owner = VertexOwner::kPolyFaceMesh;
    else owner = (flags & 32) ? VertexOwner::k3d : VertexOwner::k2d;
  }
  switch (owner) {
    case VertexOwner::kPolyFaceMesh:
      // A face record (no location of its own) has no vertex subclass.
      if ((flags & 128) && !(flags & 64)) return entity({rest(n::kSubclassFaceRecord)});
      return entity({holding(n::kSubclassVertex, kNothing), rest(n::kSubclassPolyFaceMeshVertex)});
    case VertexOwner::kPolygonMesh:
      return entity({holding(n::kSubclassVertex, kNothing), rest(n::kSubclassPolygonMeshVertex)});
    case VertexOwner::k3d:
      return entity({holding(n::kSubclassVertex, kNothing), rest(n::kSubclass3dPolylineVertex)});
    default:
      return entity({holding(n::kSubclassVertex, kNothing), rest(n::kSubclass2dVertex)});
  }
}

}  // namespace

std::size_t Subclasses::place(int code) const {
  // Named codes are looked up in all entries before any rest entry is considered, since the rest
  // entry may come first. For an ARC, 50 goes to entry 1 and 10 falls back to entry 0.
  for (std::size_t i = 0; i < count; ++i)
    if (std::binary_search(list[i].codes.begin(), list[i].codes.end(), code)) return i;
  for (std::size_t i = 0; i < count; ++i)
    if (list[i].rest) return i;
  return count;
}

std::string_view record_marker(std::string_view type) {
  const TableType* table = table_type(type);
  return table ? table->record_marker : std::string_view();
}

bool is_record_type(std::string_view type) { return table_type(type) != nullptr; }

Subclasses subclasses_of(std::string_view type, const std::vector<RawTag>& tags, VertexOwner owner) {
  if (const TableType* table = table_type(type)) {
    Subclasses s;
    s.list[0] = holding(n::kSubclassRecord, kNothing);
    s.list[1] = rest(table->record_marker);
    s.count = 2;
    return s;
  }
  for (const Simple& e : kSimpleEntities)
    if (e.type == type) return entity({rest(e.marker)});
  if (type == "ARC") return entity({rest(n::kSubclassCircle), holding(n::kSubclassArc, kArcCodes)});
  // The same marker appears twice: 73 goes under the second, all other codes under the first.
  if (type == "TEXT") return entity({rest(n::kSubclassText), holding(n::kSubclassText, kTextTailCodes)});
  if (type == "ATTDEF")
    return entity({rest(n::kSubclassText), holding(n::kSubclassAttributeDefinition, kAttdefCodes)});
  if (type == "ATTRIB") return entity({rest(n::kSubclassText), holding(n::kSubclassAttribute, kAttribCodes)});
  if (type == "INSERT") {
    // Either count above 1 makes an array: 70 = 1 with 71 = 3 does, while absent counts read as 0
    // and do not.
    bool array = flags_of(tags, 70) > 1 || flags_of(tags, 71) > 1;
    return entity({rest(array ? n::kSubclassMInsert : n::kSubclassBlockReference)});
  }
  if (type == "POLYLINE") return entity({rest(polyline_marker(flags_of(tags, 70)))});
  if (type == "VERTEX") return vertex(owner, flags_of(tags, 70));
  if (type == "DIMENSION") {
    // The low three bits hold the type and higher bits are flags: 134 (128 + 6) gives 6, ordinate.
    int kind = flags_of(tags, 70) & 7;
    Subclasses s = entity({holding(n::kSubclassDimension, kDimensionCodes), rest(dimension_marker(kind))});
    // Fills the last place in the array. The rotated marker takes no codes, so 13, 14 and 50 stay
    // with the aligned one before it.
    if (kind == 0) s.list[s.count++] = holding(n::kSubclassRotatedDimension, kNothing);
    return s;
  }
  // SEQEND has nothing beyond the common codes; unknown types keep theirs after them.
  return entity({});
}

}  // namespace brimlo::dxf::legacy
