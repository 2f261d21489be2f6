// bm_db_entity.h - entities: common properties, block references with their
// attributes, block begin/end, sequence ends, old-style polylines and viewports.
#pragma once

#include <string>
#include <vector>

#include "brimlo/bm_cm_color.h"
#include "brimlo/bm_cm_transparency.h"
#include "brimlo/bm_db_line_weight.h"
#include "brimlo/bm_db_object.h"
#include "brimlo/bm_db_object_id_array.h"
#include "brimlo/bm_db_pointer_list.h"

class BmDbLayerTableRecord;
class BmDbLinetypeTableRecord;
class BmDbSequenceEnd;
class BmDbObjectIterator;

/// An entity of a block. Its sub-entities (the vertices and end marker of an
/// old-style polyline or mesh) follow changes made with doSubents; the
/// attributes of a block reference are entities of their own.
class BmDbEntity : public BmDbObject {
  BMRX_DECLARE_MEMBERS(BmDbEntity)

 public:
  BmDbObjectId blockId() const { return ownerId(); }

  /// The layer's name as the table spells it.
  std::wstring layer() const;
  BmDbObjectId layerId() const;
  /// The layer must exist in the entity's database (eKeyNotFound).
  Brim::ErrorStatus setLayer(const wchar_t* layerName, bool doSubents = true);
  Brim::ErrorStatus setLayer(BmDbObjectId layerId, bool doSubents = true);

  BmCmColor color() const;
  std::int16_t colorIndex() const;
  Brim::ErrorStatus setColor(const BmCmColor& color, bool doSubents = true);
  Brim::ErrorStatus setColorIndex(std::int16_t index, bool doSubents = true);

  /// The linetype's name; "ByLayer" when the entity names none.
  std::wstring linetype() const;
  BmDbObjectId linetypeId() const;
  Brim::ErrorStatus setLinetype(BmDbObjectId linetypeId, bool doSubents = true);
  Brim::ErrorStatus setLinetype(const wchar_t* linetypeName, bool doSubents = true);

  BmCmTransparency transparency() const { return transparency_; }
  Brim::ErrorStatus setTransparency(const BmCmTransparency& transparency, bool doSubents = true);

  BmDb::LineWeight lineWeight() const { return lineWeight_; }
  Brim::ErrorStatus setLineWeight(BmDb::LineWeight weight, bool doSubents = true);

 protected:
  Brim::ErrorStatus writeBlocked() const override;
  /// The entity's sub-entities (vertices and end marker of polylines).
  virtual void subentities(std::vector<BmDbEntity*>&) const {}
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  static constexpr std::uint32_t kChangedLayer = 1u << 8;
  static constexpr std::uint32_t kChangedColor = 1u << 9;
  static constexpr std::uint32_t kChangedLinetype = 1u << 10;
  static constexpr std::uint32_t kChangedTransparency = 1u << 11;
  static constexpr std::uint32_t kChangedLineWeight = 1u << 12;

  // The small members first, into the tail of BmDbObject's members. A colour
  // book name (group 430) is kept beside the entity (db/access.h).
  std::int16_t colorIndex_ = 256;                     ///< group 62
  BmDb::LineWeight lineWeight_ = BmDb::kLnWtByLayer;  ///< group 370
  std::uint32_t trueColor_ = 0;                       ///< group 420 with bit 24 set when present
  BmCmTransparency transparency_;                     ///< group 440
  BmDbLayerTableRecord* layer_ = nullptr;
  BmDbLinetypeTableRecord* linetype_ = nullptr;  ///< null: the entity names no linetype (BYLAYER)

 private:
  template <class Change>
  Brim::ErrorStatus applyToAll(bool doSubents, Change change);
};

class BmDbBlockBegin : public BmDbEntity {
  BMRX_DECLARE_MEMBERS(BmDbBlockBegin)
 protected:
  friend class BmDbBlockTableRecord;
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  std::int16_t blockFlags_ = 0;  ///< group 70 of the block
};

class BmDbBlockEnd : public BmDbEntity { BMRX_DECLARE_MEMBERS(BmDbBlockEnd) };
class BmDbSequenceEnd : public BmDbEntity { BMRX_DECLARE_MEMBERS(BmDbSequenceEnd) };

class BmDbText : public BmDbEntity { BMRX_DECLARE_MEMBERS(BmDbText) };
class BmDbAttribute : public BmDbText { BMRX_DECLARE_MEMBERS(BmDbAttribute) };
class BmDbAttributeDefinition : public BmDbText { BMRX_DECLARE_MEMBERS(BmDbAttributeDefinition) };

/// A block reference (INSERT) with its attributes and their end marker.
class BmDbBlockReference : public BmDbEntity {
  BMRX_DECLARE_MEMBERS(BmDbBlockReference)

 public:
  BmDbObjectId blockTableRecord() const;
  /// Iterates over the attributes, skipping erased ones; the caller deletes it.
  BmDbObjectIterator* attributeIterator() const;
  Brim::ErrorStatus openSequenceEnd(BmDbSequenceEnd*& end, BmDb::OpenMode mode);

 protected:
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  std::uint64_t block_ = 0;  ///< resolved from group 2 when the drawing is read
  brimlo::db::PointerList<BmDbAttribute, 3> attributes_;
  BmDbSequenceEnd* seqend_ = nullptr;
};

/// A block reference repeated in rows and columns.
class BmDbMInsertBlock : public BmDbBlockReference { BMRX_DECLARE_MEMBERS(BmDbMInsertBlock) };

class BmDbObjectIterator {
 public:
  bool done() const { return index_ >= ids_.size(); }
  void step();
  BmDbObjectId objectId() const { return done() ? BmDbObjectId() : ids_[index_]; }
  void start() { index_ = 0; skip(); }

 private:
  friend class BmDbBlockReference;
  explicit BmDbObjectIterator(std::vector<BmDbObjectId> ids) : ids_(std::move(ids)) { skip(); }
  void skip();
  std::vector<BmDbObjectId> ids_;
  std::size_t index_ = 0;
};

/// Vertices of old-style polylines and meshes: sub-entities of their polyline.
class BmDbVertex : public BmDbEntity { BMRX_DECLARE_MEMBERS(BmDbVertex) };
class BmDb2dVertex : public BmDbVertex { BMRX_DECLARE_MEMBERS(BmDb2dVertex) };
class BmDb3dPolylineVertex : public BmDbVertex { BMRX_DECLARE_MEMBERS(BmDb3dPolylineVertex) };
class BmDbPolygonMeshVertex : public BmDbVertex { BMRX_DECLARE_MEMBERS(BmDbPolygonMeshVertex) };
class BmDbPolyFaceMeshVertex : public BmDbVertex { BMRX_DECLARE_MEMBERS(BmDbPolyFaceMeshVertex) };
class BmDbFaceRecord : public BmDbVertex { BMRX_DECLARE_MEMBERS(BmDbFaceRecord) };

/// An old-style polyline (POLYLINE): 2D, 3D, polygon mesh or polyface mesh.
class BmDbPolylineBase : public BmDbEntity {
  BMRX_DECLARE_MEMBERS(BmDbPolylineBase)
 public:
  std::vector<BmDbObjectId> vertexIds() const;
  Brim::ErrorStatus openSequenceEnd(BmDbSequenceEnd*& end, BmDb::OpenMode mode);

 protected:
  void subentities(std::vector<BmDbEntity*>& out) const override;
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  std::vector<BmDbVertex*> vertices_;
  BmDbSequenceEnd* seqend_ = nullptr;
};
class BmDb2dPolyline : public BmDbPolylineBase { BMRX_DECLARE_MEMBERS(BmDb2dPolyline) };
class BmDb3dPolyline : public BmDbPolylineBase { BMRX_DECLARE_MEMBERS(BmDb3dPolyline) };
class BmDbPolygonMesh : public BmDbPolylineBase { BMRX_DECLARE_MEMBERS(BmDbPolygonMesh) };
class BmDbPolyFaceMesh : public BmDbPolylineBase { BMRX_DECLARE_MEMBERS(BmDbPolyFaceMesh) };

class BmDbViewport : public BmDbEntity {
  BMRX_DECLARE_MEMBERS(BmDbViewport)

 public:
  /// The viewport's number in its layout (group 69); 1 is the layout's own.
  int number() const { return number_; }
  /// The layers frozen in this viewport, in the list's order.
  Brim::ErrorStatus getFrozenLayerList(BmDbObjectIdArray& ids) const;
  bool isLayerFrozenInViewport(BmDbObjectId layerId) const;
  Brim::ErrorStatus freezeLayersInViewport(const BmDbObjectIdArray& layerIds);
  Brim::ErrorStatus thawLayersInViewport(const BmDbObjectIdArray& layerIds);
  Brim::ErrorStatus thawAllLayersInViewport();

 protected:
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  static constexpr std::uint32_t kChangedFrozen = 1u << 13;
  int number_ = 0;
  std::vector<std::uint64_t> frozen_;  ///< group 331 handles
};
