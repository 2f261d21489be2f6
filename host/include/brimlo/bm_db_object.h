// bm_db_object.h - the root of drawing objects and the open/close protocol.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "brimlo/bm_db_enums.h"
#include "brimlo/bm_db_object_id.h"
#include "brimlo/bm_rx_object.h"
#include "brimlo/brim_status.h"
#include "brimlo/resbuf.h"

namespace brimlo::db {
class Store;
class Access;
struct XdataItem;
}  // namespace brimlo::db

/// An object of a drawing. The database owns every object added to it; a
/// module sees ids and opens objects (many readers or one writer) with
/// bmdbOpenObject, then closes them. An object created with new and never
/// added belongs to whoever created it and is deleted by them.
class BmDbObject : public BmRxObject {
  BMRX_DECLARE_MEMBERS(BmDbObject)

 public:
  BmDbObject();
  ~BmDbObject() override;
  BmDbObject(const BmDbObject&) = delete;
  BmDbObject& operator=(const BmDbObject&) = delete;

  BmDbObjectId objectId() const;  ///< null until added to a database
  BmDbObjectId ownerId() const;
  BmDbDatabase* database() const { return db_; }
  BmDbHandle handle() const { return BmDbHandle(handle_); }
  /// The DXF type name of the object ("LAYER", "INSERT", ...).
  std::string_view dxfName() const;

  bool isErased() const { return erased_; }
  bool isReadEnabled() const { return readers_ > 0 || writer_; }
  bool isWriteEnabled() const { return writer_; }

  /// Ends one opening: a writer or one of the readers. Closing an object that
  /// is not open is refused with eNotOpenForRead.
  Brim::ErrorStatus close();
  /// Erases (true) or un-erases (false); needs write access. The vertices
  /// and end marker of a polyline, the attributes and end marker of a block
  /// reference go with it. A record cannot come back under a name that a
  /// record added meanwhile holds (eDuplicateKey).
  Brim::ErrorStatus erase(bool erasing = true);
  /// The only reader becomes the writer.
  Brim::ErrorStatus upgradeOpen();
  /// The writer becomes a reader.
  Brim::ErrorStatus downgradeOpen();

  /// A copy of the extended data: of one application (its 1001 group and the
  /// items up to the next 1001), or of all when appName is null. Null when
  /// there is none; the caller releases the chain with bmutRelRb.
  resbuf* xData(const wchar_t* appName = nullptr) const;
  /// The strings (code 1000) of one application's extended data, in order,
  /// as the chain of xData(appName) holds them, each given to take(text,
  /// context); text lasts until take returns. No chain is built: a layer may
  /// carry hundreds of names.
  void xDataStrings(const wchar_t* appName, void (*take)(const wchar_t* text, void* context), void* context) const;
  /// Replaces the extended data of each application named by a 1001 item of
  /// the chain with the items that follow it; a 1001 item with nothing after
  /// it removes that application's data. The application must be registered
  /// in the drawing; the object's data may hold at most 16383 bytes.
  Brim::ErrorStatus setXData(const resbuf* chain);

 protected:
  /// eOk when the object is open for writing.
  Brim::ErrorStatus assertWriteEnabled() const;
  /// Called by setters: marks modelled fields changed (class-specific bits).
  void markChanged(std::uint32_t bits) { changed_ |= bits; }
  /// Refusal of a write opening beyond the protocol (entities on locked layers).
  virtual Brim::ErrorStatus writeBlocked() const { return Brim::eOk; }
  /// Refusal of erasing (layer "0", the current layer, ...).
  virtual Brim::ErrorStatus eraseBlocked() const { return Brim::eOk; }
  /// Called once the object belongs to a database.
  virtual void onAdded() {}

  friend class brimlo::db::Store;
  friend class brimlo::db::Access;
  friend Brim::ErrorStatus bmdbOpenObjectImpl(BmDbObject*& obj, BmDbObjectId id, BmDb::OpenMode mode, bool openErased);
  friend Brim::ErrorStatus bmdbEraseObject(BmDbObjectId id, bool* opened);

  static constexpr std::uint32_t kChangedXdata = 1u << 0;
  static constexpr std::uint32_t kChangedIdentity = 1u << 1;  ///< handle or owner (new and cloned objects)

  // A drawing holds a million objects: the members are packed so that an
  // entity's own first members fill the tail of this part (see bm_db_entity.h),
  // and values few objects have are kept beside the object (db/access.h).
  BmDbDatabase* db_ = nullptr;
  std::uint64_t handle_ = 0;
  std::uint64_t owner_ = 0;
  const char* span_ = nullptr;  ///< the object's tags as read: from its "0" code line to the next
  std::uint32_t spanSize_ = 0;  ///< all ones: a span of 4 GiB or more, whose size is kept beside
  std::uint32_t changed_ = 0;
  std::uint16_t readers_ = 0;
  std::uint16_t type_ = 0;  ///< the number of the DXF type name in the host's table of them
  bool writer_ : 1 = false;
  bool erased_ : 1 = false;
  bool journaled_ : 1 = false;  ///< its state before the open undo group's first change is kept
  bool removed_ : 1 = false;    ///< undo took back the group that added it: it exists no more
  bool extra_ : 1 = false;      ///< has values kept beside it (extended data once changed, ...)
  bool styled_ : 1 = false;     ///< its text is as read and wholly in the file's line style
  bool eraseNoted_ : 1 = false; ///< the open undo group keeps only that it was live
};

Brim::ErrorStatus bmdbOpenObjectImpl(BmDbObject*& obj, BmDbObjectId id, BmDb::OpenMode mode, bool openErased);

/// Erases the object of an id as opening it for writing, erase() and close()
/// would, with the statuses of each; *opened (when given) tells whether it
/// could be opened. Undo keeps only that the object was live, not a copy of
/// it: the cheap way to erase thousands of records.
Brim::ErrorStatus bmdbEraseObject(BmDbObjectId id, bool* opened = nullptr);

/// Opens the object of an id as class T: eNullObjectId, eWasErased (unless
/// openErased; an object that undo took back opens as erased, and with
/// openErased as eNullObjectId), eNotThatKindOfClass, eWasOpenForWrite, eWasOpenForRead (a
/// write opening while readers hold it), eOnLockedLayer, eAtMaxReaders.
template <class T>
Brim::ErrorStatus bmdbOpenObject(T*& obj, BmDbObjectId id, BmDb::OpenMode mode, bool openErased = false) {
  obj = nullptr;
  if (id.isNull()) return Brim::eNullObjectId;
  if (!id.objectClass()->isDerivedFrom(T::desc())) return Brim::eNotThatKindOfClass;
  BmDbObject* base = nullptr;
  Brim::ErrorStatus status = bmdbOpenObjectImpl(base, id, mode, openErased);
  if (status == Brim::eOk) obj = static_cast<T*>(base);
  return status;
}
