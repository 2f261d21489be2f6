// bm_db_symbol_table_record.h - the named records of the symbol tables.
#pragma once

#include <string>
#include <vector>

#include "brimlo/bm_cm_color.h"
#include "brimlo/bm_cm_transparency.h"
#include "brimlo/bm_db_line_weight.h"
#include "brimlo/bm_db_object.h"
#include "brimlo/bm_string.h"

class BmDbBlockBegin;
class BmDbBlockEnd;
class BmDbBlockTableRecordIterator;
class BmDbEntity;

class BmDbSymbolTableRecord : public BmDbObject {
  BMRX_DECLARE_MEMBERS(BmDbSymbolTableRecord)

 public:
  /// The name as a new malloc'ed string (the caller frees it), or as a host string.
  Brim::ErrorStatus getName(wchar_t*& name) const;
  Brim::ErrorStatus getName(BmString& name) const;
  const std::wstring& name() const { return name_; }
  /// Refuses an empty or overlong name and one with any of <>/\":;?*|,=`.
  Brim::ErrorStatus setName(const wchar_t* name);
  /// Depends on an external reference (its name has the form XREF|NAME). A
  /// block answers from the flags of its BLOCK entity, as the file gives them.
  bool isDependent() const;
  bool isResolved() const;

 protected:
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  static constexpr std::uint32_t kChangedName = 1u << 8;
  static constexpr std::uint32_t kChangedFlags = 1u << 9;
  std::wstring name_;
  std::int16_t flags_ = 0;  ///< group 70
};

class BmDbLayerTableRecord : public BmDbSymbolTableRecord {
  BMRX_DECLARE_MEMBERS(BmDbLayerTableRecord)

 public:
  bool isOff() const { return off_; }
  Brim::ErrorStatus setIsOff(bool off);
  bool isFrozen() const { return (flags_ & 1) != 0; }
  Brim::ErrorStatus setIsFrozen(bool frozen);
  bool isLocked() const { return (flags_ & 4) != 0; }
  Brim::ErrorStatus setIsLocked(bool locked);
  bool VPDFLT() const { return (flags_ & 2) != 0; }
  Brim::ErrorStatus setVPDFLT(bool frozenInNewViewports);
  bool isPlottable() const { return plottable_; }
  Brim::ErrorStatus setIsPlottable(bool plottable);

  BmCmColor color() const { return color_; }
  /// Index or true colours; BYLAYER and BYBLOCK are refused.
  Brim::ErrorStatus setColor(const BmCmColor& color);
  BmDbObjectId linetypeObjectId() const;
  Brim::ErrorStatus setLinetypeObjectId(BmDbObjectId id);
  /// The linetype name that the file gave the layer when the drawing defines
  /// no linetype of that name (the linetype id is then null); empty otherwise.
  std::wstring missingLinetypeName() const;
  BmDb::LineWeight lineWeight() const { return lineWeight_; }
  Brim::ErrorStatus setLineWeight(BmDb::LineWeight weight);
  /// The name of the layer's plot style (entry of the plot-style name dictionary).
  Brim::ErrorStatus plotStyleName(BmString& name) const;
  BmString plotStyleName() const;
  BmDbObjectId plotStyleNameId() const;
  /// Sets the plot style by name; an unknown name is added to the drawing's
  /// plot-style names.
  Brim::ErrorStatus setPlotStyleName(const wchar_t* name);
  Brim::ErrorStatus setPlotStyleName(BmDbObjectId placeholderId);
  BmCmTransparency transparency() const { return transparency_; }
  Brim::ErrorStatus setTransparency(const BmCmTransparency& transparency);

 protected:
  Brim::ErrorStatus eraseBlocked() const override;
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  static constexpr std::uint32_t kChangedColor = 1u << 10;  ///< colour and on/off
  static constexpr std::uint32_t kChangedLinetype = 1u << 11;
  static constexpr std::uint32_t kChangedLineWeight = 1u << 12;
  static constexpr std::uint32_t kChangedPlotStyle = 1u << 13;
  static constexpr std::uint32_t kChangedTransparency = 1u << 14;
  static constexpr std::uint32_t kChangedPlottable = 1u << 15;
  BmCmColor color_{BmCm::kByACI};
  BmDbObject* linetype_ = nullptr;
  std::uint64_t plotStyle_ = 0;  ///< handle of a plot-style name placeholder
  BmDb::LineWeight lineWeight_ = BmDb::kLnWtByLwDefault;
  BmCmTransparency transparency_;
  bool off_ = false;
  bool plottable_ = true;
};

class BmDbLinetypeTableRecord : public BmDbSymbolTableRecord {
  BMRX_DECLARE_MEMBERS(BmDbLinetypeTableRecord)

 public:
  const std::wstring& comments() const { return comments_; }
  int numDashes() const { return numDashes_; }
  /// The text styles that the dashes of a complex linetype use.
  std::vector<BmDbObjectId> textStyleIds() const;

 protected:
  Brim::ErrorStatus eraseBlocked() const override;
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  static constexpr std::uint32_t kChangedStyles = 1u << 10;
  std::wstring comments_;
  int numDashes_ = 0;
  std::vector<std::uint64_t> styles_;  ///< group 340 handles, in order
};

class BmDbTextStyleTableRecord : public BmDbSymbolTableRecord {
  BMRX_DECLARE_MEMBERS(BmDbTextStyleTableRecord)
 protected:
  Brim::ErrorStatus eraseBlocked() const override;
};

class BmDbRegAppTableRecord : public BmDbSymbolTableRecord {
  BMRX_DECLARE_MEMBERS(BmDbRegAppTableRecord)
 protected:
  Brim::ErrorStatus eraseBlocked() const override;
};

/// Records of the tables the host does not model (viewport, view, UCS and
/// dimension styles): named, and otherwise kept as read.
class BmDbViewportTableRecord : public BmDbSymbolTableRecord { BMRX_DECLARE_MEMBERS(BmDbViewportTableRecord) };
class BmDbViewTableRecord : public BmDbSymbolTableRecord { BMRX_DECLARE_MEMBERS(BmDbViewTableRecord) };
class BmDbUCSTableRecord : public BmDbSymbolTableRecord { BMRX_DECLARE_MEMBERS(BmDbUCSTableRecord) };
class BmDbDimStyleTableRecord : public BmDbSymbolTableRecord { BMRX_DECLARE_MEMBERS(BmDbDimStyleTableRecord) };

/// A block: its begin and end objects and its entities. Model space and the
/// paper-space layouts are blocks too.
class BmDbBlockTableRecord : public BmDbSymbolTableRecord {
  BMRX_DECLARE_MEMBERS(BmDbBlockTableRecord)

 public:
  bool isLayout() const;
  BmDbObjectId getLayoutId() const;
  bool isAnonymous() const;
  bool isFromExternalReference() const;
  bool isFromOverlayReference() const;
  /// The block holds attribute definitions.
  bool hasAttributeDefinitions() const;
  Brim::ErrorStatus newIterator(BmDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  Brim::ErrorStatus openBlockBegin(BmDbBlockBegin*& begin, BmDb::OpenMode mode);
  Brim::ErrorStatus openBlockEnd(BmDbBlockEnd*& end, BmDb::OpenMode mode);

 protected:
  Brim::ErrorStatus eraseBlocked() const override;
  friend class BmDbBlockTableRecordIterator;
  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  BmDbBlockBegin* begin_ = nullptr;
  BmDbBlockEnd* end_ = nullptr;
  std::vector<BmDbEntity*> entities_;
  std::uint64_t layout_ = 0;  ///< group 340
};

class BmDbBlockTableRecordIterator {
 public:
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Brim::ErrorStatus getEntityId(BmDbObjectId& id) const;
  template <class T>
  Brim::ErrorStatus getEntity(T*& entity, BmDb::OpenMode mode, bool openErased = false) const {
    BmDbObjectId id;
    Brim::ErrorStatus status = getEntityId(id);
    if (status != Brim::eOk) { entity = nullptr; return status; }
    return bmdbOpenObject(entity, id, mode, openErased);
  }

 private:
  friend class BmDbBlockTableRecord;
  explicit BmDbBlockTableRecordIterator(const BmDbBlockTableRecord* block) : block_(block) {}
  void skip(bool forward);
  const BmDbBlockTableRecord* block_;
  long index_ = 0;
};
