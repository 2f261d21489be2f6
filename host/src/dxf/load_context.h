// load_context.h - what the stages of reading share: the store being filled,
// the names and objects left for the passes after the sections are read, the
// repairs made on the way, and the fault that stops the reading.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "dxf/legacy_upgrade.h"
#include "dxf/object_fields.h"
#include "dxf/object_spans.h"
#include "dxf/tag_view.h"

namespace brimlo::db {
class Store;
}

namespace brimlo::dxf {

struct EntityFilter;

/// The kinds of repair the reader makes, each reported in one line with its count.
enum class Repair {
  kSplitHeader,         ///< an ENDSEC in the middle of the header
  kMissingTable,        ///< a layer, linetype or block table the file lacks
  kDuplicateHandle,     ///< a handle another object of the file has
  kMissingOwner,        ///< an entity naming an owner that does not exist
  kBlockWithoutRecord,  ///< a block without its block record
  kRecordWithoutBlock,  ///< a block record without its block
  kMissingSpace,        ///< model space or paper space that the drawing lacks
  kBrokenLayoutLink,    ///< a layout and a block record naming what does not exist
  kMissingLayouts,      ///< model space or paper space without a layout
  kCount
};

class Repairs {
 public:
  /// Counts one repair of that kind; `what` (a name) is listed in the report.
  void note(Repair kind, std::string_view what = {});
  /// One line per kind of repair made ("repaired 3 entities that named a missing owner").
  std::vector<std::string> lines() const;

 private:
  std::array<std::size_t, static_cast<std::size_t>(Repair::kCount)> counts_{};
  std::array<std::vector<std::string>, static_cast<std::size_t>(Repair::kCount)> names_;
};

struct LoadContext {
  LoadContext(db::Store& store, SpanCursor& cursor, const EntityFilter* filter)
      : store(store), cursor(cursor), filter(filter) {}

  db::Store& store;
  SpanCursor& cursor;
  const EntityFilter* filter;
  legacy::Generation generation = legacy::Generation::kR12;  ///< from the header
  std::wstring clayer_name;  ///< the header's current layer, resolved with the layer table

  Pending pending;
  TagView view;                                 ///< where objects are split that come unsplit
  std::vector<BmDbObject*> unhandled;           ///< objects read without a handle
  std::vector<BmDbObject*> rehandled;           ///< objects read with a handle that was taken
  std::vector<BmDbEntity*> loose;               ///< ENTITIES entities, placed once the blocks are known
  std::unordered_set<const BmDbEntity*> paper;  ///< owner-less entities flagged as paper space
  /// Objects made while reading whose owner gets its handle later: (object, owner).
  std::vector<std::pair<BmDbObject*, BmDbObject*>> owned_by;
  /// The last loaded entity written in the ENTITIES section, for placing unloaded ones.
  const BmDbEntity* entities_anchor = nullptr;
  /// Model space and paper space records the drawing lacked, given their blocks with them.
  std::unordered_set<const BmDbBlockTableRecord*> spaces_added;
  std::uint64_t max_handle = 0;
  std::unordered_set<std::string_view> seen_apps;
  Repairs repairs;
  /// Lines of the passes that bring a drawing to the current form, after the repairs' own.
  std::vector<std::string> notes;

  /// A fault of the drawing as a whole (no line).
  bool fail(Brim::ErrorStatus status, std::string detail) {
    cursor.fail(status, 0, std::move(detail));
    return false;
  }
  bool failed() const { return cursor.fault().status != Brim::eOk; }

  /// Makes the current object of the cursor.
  BmDbObject* make() {
    const ObjectSpan& o = cursor.current();
    return make(o.type, o.tags, o.text, o.pre);
  }
  /// Makes an object from its type, tags and span, worked out ahead or not:
  /// registers its handle (one that is taken is replaced later), notes its
  /// applications and loads its fields. Null, with the fault set, on a malformed value.
  BmDbObject* make(std::string_view type, std::span<const RawTag> tags, std::string_view text,
                   const Preread* pre = nullptr);
  /// The split of the object made last.
  const TagView& made_view() const { return *made_view_; }
  /// Makes a table from its "0 TABLE" object and makes it one of the store's.
  BmDbSymbolTable* make_table(std::string_view type, std::span<const RawTag> tags, std::string_view text);
  /// Makes an object the file lacks from DXF text; it gets a handle with
  /// those read without one. A table joins the drawing's tables.
  BmDbObject* synthesize(std::string text);
  /// Notes the applications of extended data in these tags.
  void note_apps(std::span<const RawTag> xdata);

 private:
  /// Makes a new object of the view's identity one of the store's: its handle
  /// registered (one taken, or none, is given later).
  void own(BmDbObject& object, const TagView& split, std::string_view type, std::string_view text);

  const TagView* made_view_ = &view;
};

}  // namespace brimlo::dxf
