// access.h - host-internal access to the state of database objects, for the
// store, the DXF reader and writer, the purge filter and cloning.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db/layer_locks.h"

namespace brimlo::db {

class Store;
struct XdataItem;

class Access {
 public:
  // Identity and raw text.
  /// The object behind an id.
  static BmDbObject* object(BmDbObjectId id) { return id.ptr_; }
  static std::uint64_t& handle(BmDbObject& o) { return o.handle_; }
  static std::uint64_t handle(const BmDbObject& o) { return o.handle_; }
  static std::uint64_t& owner(BmDbObject& o) { return o.owner_; }
  static std::uint64_t owner(const BmDbObject& o) { return o.owner_; }
  static BmDbDatabase*& db(BmDbObject& o) { return o.db_; }
  /// Styled: every pair of the text reads back as the drawing's line style writes it.
  static void set_span(BmDbObject& o, std::string_view text, bool styled = false) {
    o.span_ = text.data();
    if (text.size() < kLongSpan && o.spanSize_ != kLongSpan) o.spanSize_ = static_cast<std::uint32_t>(text.size());
    else set_span_size(o, text.size());
    o.styled_ = styled;
  }
  static std::string_view span(const BmDbObject& o) {
    return {o.span_, o.spanSize_ != kLongSpan ? o.spanSize_ : find_extra(o)->span_size};
  }
  static bool styled(const BmDbObject& o) { return o.styled_; }
  /// The DXF type name: reads as a string_view and is assigned one. The
  /// object keeps the name's number in the host's table of type names.
  class TypeName {
   public:
    explicit TypeName(BmDbObject& o) : o_(o) {}
    TypeName& operator=(std::string_view type);
    operator std::string_view() const { return o_.dxfName(); }
    friend bool operator==(const TypeName& a, std::string_view b) { return std::string_view(a) == b; }

   private:
    BmDbObject& o_;
  };
  static TypeName type(BmDbObject& o) { return TypeName(o); }
  static std::uint32_t& changed(BmDbObject& o) { return o.changed_; }
  static std::uint32_t changed(const BmDbObject& o) { return o.changed_; }
  static void set_erased(BmDbObject& o, bool erased) { o.erased_ = erased; }
  static bool is_open(const BmDbObject& o) { return o.readers_ > 0 || o.writer_; }
  /// A new object its adder holds open for writing.
  static void open_for_write(BmDbObject& o);
  /// Undo journal marks: the object's state before the open group is kept.
  static bool journaled(const BmDbObject& o) { return o.journaled_; }
  static void set_journaled(BmDbObject& o, bool journaled) { o.journaled_ = journaled; }
  /// The open group keeps only that the object was live (bmdbEraseObject).
  static bool erase_noted(const BmDbObject& o) { return o.eraseNoted_; }
  static void set_erase_noted(BmDbObject& o, bool noted) { o.eraseNoted_ = noted; }
  /// Undo took back the group that added the object: it opens no more.
  static void remove(BmDbObject& o) {
    o.removed_ = true;
    o.erased_ = true;
  }
  /// Copies the modelled state (identity, text, fields, change marks, erased)
  /// of one object into another of the same class; not its openings.
  static void copy_state(const BmDbObject& from, BmDbObject& to);
  static void added(BmDbObject& o) { o.onAdded(); }
  static constexpr std::uint32_t kChangedIdentity = BmDbObject::kChangedIdentity;
  static constexpr std::uint32_t kChangedXdata = BmDbObject::kChangedXdata;

  /// Values few objects have, kept beside them in one table of the host, so
  /// that the million others are smaller (an entity by a quarter).
  struct Extra {
    std::unique_ptr<std::vector<XdataItem>> xdata;  ///< extended data once changed
    const std::wstring* color_name = nullptr;       ///< an entity's colour book name, interned by the store
    std::uint64_t span_size = 0;                    ///< of a span of 4 GiB or more
    std::string_view type;                          ///< a type name past the room of the table of names
    bool empty() const { return !xdata && !color_name && span_size == 0 && type.empty(); }
  };
  /// Null when the object has none.
  static Extra* extra(const BmDbObject& o) { return o.extra_ ? find_extra(o) : nullptr; }
  static Extra& own_extra(BmDbObject& o);
  /// Drops the object's entry once it holds nothing.
  static void trim_extra(BmDbObject& o);
  static void drop_extra(BmDbObject& o);

  /// Extended data: the changed list, or null while the file's stands.
  static std::vector<XdataItem>* xdata(const BmDbObject& o) {
    Extra* x = extra(o);
    return x ? x->xdata.get() : nullptr;
  }
  /// The current extended data as items (read from the text when unchanged).
  static std::vector<XdataItem> xdata_items(const BmDbObject& o);
  static std::vector<XdataItem>& own_xdata(BmDbObject& o);
  /// Back to the extended data of the object's text.
  static void drop_xdata(BmDbObject& o);

  // Each field that code outside the object writes has a mutable reference;
  // each that the writer and other readers use has a const read beside it.

  // Symbol tables.
  static std::vector<BmDbSymbolTableRecord*>& records(BmDbSymbolTable& t) { return t.records_; }
  static const std::vector<BmDbSymbolTableRecord*>& records(const BmDbSymbolTable& t) { return t.records_; }
  static std::wstring& name(BmDbSymbolTableRecord& r) { return r.name_; }
  static const std::wstring& name(const BmDbSymbolTableRecord& r) { return r.name_; }
  // Whoever writes the flags may set a layer's lock.
  static std::int16_t& flags(BmDbSymbolTableRecord& r) {
    lock_may_have_been_set();
    return r.flags_;
  }
  static std::int16_t flags(const BmDbSymbolTableRecord& r) { return r.flags_; }
  static constexpr std::uint32_t kRecordName = BmDbSymbolTableRecord::kChangedName;
  static constexpr std::uint32_t kRecordFlags = BmDbSymbolTableRecord::kChangedFlags;

  static BmCmColor& color(BmDbLayerTableRecord& r) { return r.color_; }
  static const BmCmColor& color(const BmDbLayerTableRecord& r) { return r.color_; }
  static bool& off(BmDbLayerTableRecord& r) { return r.off_; }
  static bool off(const BmDbLayerTableRecord& r) { return r.off_; }
  static bool& plottable(BmDbLayerTableRecord& r) { return r.plottable_; }
  static bool plottable(const BmDbLayerTableRecord& r) { return r.plottable_; }
  static BmDbObject*& linetype(BmDbLayerTableRecord& r) { return r.linetype_; }
  static const BmDbObject* linetype(const BmDbLayerTableRecord& r) { return r.linetype_; }
  static std::uint64_t& plot_style(BmDbLayerTableRecord& r) { return r.plotStyle_; }
  static std::uint64_t plot_style(const BmDbLayerTableRecord& r) { return r.plotStyle_; }
  static BmDb::LineWeight& line_weight(BmDbLayerTableRecord& r) { return r.lineWeight_; }
  static BmDb::LineWeight line_weight(const BmDbLayerTableRecord& r) { return r.lineWeight_; }
  static BmCmTransparency& transparency(BmDbLayerTableRecord& r) { return r.transparency_; }
  static const BmCmTransparency& transparency(const BmDbLayerTableRecord& r) { return r.transparency_; }
  static constexpr std::uint32_t kLayerColor = BmDbLayerTableRecord::kChangedColor;
  static constexpr std::uint32_t kLayerLinetype = BmDbLayerTableRecord::kChangedLinetype;
  static constexpr std::uint32_t kLayerLineWeight = BmDbLayerTableRecord::kChangedLineWeight;
  static constexpr std::uint32_t kLayerPlotStyle = BmDbLayerTableRecord::kChangedPlotStyle;
  static constexpr std::uint32_t kLayerTransparency = BmDbLayerTableRecord::kChangedTransparency;
  static constexpr std::uint32_t kLayerPlottable = BmDbLayerTableRecord::kChangedPlottable;

  static std::vector<std::uint64_t>& styles(BmDbLinetypeTableRecord& r) { return r.styles_; }
  static const std::vector<std::uint64_t>& styles(const BmDbLinetypeTableRecord& r) { return r.styles_; }
  static std::wstring& comments(BmDbLinetypeTableRecord& r) { return r.comments_; }
  static int& num_dashes(BmDbLinetypeTableRecord& r) { return r.numDashes_; }
  static constexpr std::uint32_t kLinetypeStyles = BmDbLinetypeTableRecord::kChangedStyles;

  static BmDbBlockBegin*& begin(BmDbBlockTableRecord& b) { return b.begin_; }
  static const BmDbBlockBegin* begin(const BmDbBlockTableRecord& b) { return b.begin_; }
  static BmDbBlockEnd*& end(BmDbBlockTableRecord& b) { return b.end_; }
  static const BmDbBlockEnd* end(const BmDbBlockTableRecord& b) { return b.end_; }
  static std::vector<BmDbEntity*>& entities(BmDbBlockTableRecord& b) { return b.entities_; }
  static const std::vector<BmDbEntity*>& entities(const BmDbBlockTableRecord& b) { return b.entities_; }
  static std::uint64_t& layout(BmDbBlockTableRecord& b) { return b.layout_; }
  static std::uint64_t layout(const BmDbBlockTableRecord& b) { return b.layout_; }
  static std::int16_t& block_flags(BmDbBlockBegin& b) { return b.blockFlags_; }
  static std::int16_t block_flags(const BmDbBlockBegin& b) { return b.blockFlags_; }

  // Entities.
  static BmDbLayerTableRecord*& layer(BmDbEntity& e) { return e.layer_; }
  static BmDbLayerTableRecord* layer(const BmDbEntity& e) { return e.layer_; }
  static BmDbLinetypeTableRecord*& linetype(BmDbEntity& e) { return e.linetype_; }
  static BmDbLinetypeTableRecord* linetype(const BmDbEntity& e) { return e.linetype_; }
  static std::int16_t& color_index(BmDbEntity& e) { return e.colorIndex_; }
  static std::int16_t color_index(const BmDbEntity& e) { return e.colorIndex_; }
  static std::uint32_t& true_color(BmDbEntity& e) { return e.trueColor_; }
  static std::uint32_t true_color(const BmDbEntity& e) { return e.trueColor_; }
  /// An entity's colour book name ("BOOK$COLOR", group 430): reads as a
  /// pointer, null when it has none, and is assigned one.
  class ColorName {
   public:
    explicit ColorName(BmDbEntity& e) : e_(e) {}
    ColorName& operator=(const std::wstring* name);
    operator const std::wstring*() const { return color_name(static_cast<const BmDbEntity&>(e_)); }

   private:
    BmDbEntity& e_;
  };
  static ColorName color_name(BmDbEntity& e) { return ColorName(e); }
  static const std::wstring* color_name(const BmDbEntity& e) {
    Extra* x = extra(e);
    return x ? x->color_name : nullptr;
  }
  static BmCmTransparency& transparency(BmDbEntity& e) { return e.transparency_; }
  static const BmCmTransparency& transparency(const BmDbEntity& e) { return e.transparency_; }
  static BmDb::LineWeight& line_weight(BmDbEntity& e) { return e.lineWeight_; }
  static BmDb::LineWeight line_weight(const BmDbEntity& e) { return e.lineWeight_; }
  static void subentities(const BmDbEntity& e, std::vector<BmDbEntity*>& out) { e.subentities(out); }
  static constexpr std::uint32_t kEntityLayer = BmDbEntity::kChangedLayer;
  static constexpr std::uint32_t kEntityColor = BmDbEntity::kChangedColor;
  static constexpr std::uint32_t kEntityLinetype = BmDbEntity::kChangedLinetype;
  static constexpr std::uint32_t kEntityTransparency = BmDbEntity::kChangedTransparency;
  static constexpr std::uint32_t kEntityLineWeight = BmDbEntity::kChangedLineWeight;

  static std::uint64_t& block(BmDbBlockReference& r) { return r.block_; }
  static std::uint64_t block(const BmDbBlockReference& r) { return r.block_; }
  using AttributeList = decltype(BmDbBlockReference::attributes_);
  static AttributeList& attributes(BmDbBlockReference& r) { return r.attributes_; }
  static const AttributeList& attributes(const BmDbBlockReference& r) { return r.attributes_; }
  static BmDbSequenceEnd*& seqend(BmDbBlockReference& r) { return r.seqend_; }
  static BmDbSequenceEnd* seqend(const BmDbBlockReference& r) { return r.seqend_; }
  static std::vector<BmDbVertex*>& vertices(BmDbPolylineBase& p) { return p.vertices_; }
  static const std::vector<BmDbVertex*>& vertices(const BmDbPolylineBase& p) { return p.vertices_; }
  static BmDbSequenceEnd*& seqend(BmDbPolylineBase& p) { return p.seqend_; }
  static BmDbSequenceEnd* seqend(const BmDbPolylineBase& p) { return p.seqend_; }
  static int& number(BmDbViewport& v) { return v.number_; }
  static std::vector<std::uint64_t>& frozen(BmDbViewport& v) { return v.frozen_; }
  static const std::vector<std::uint64_t>& frozen(const BmDbViewport& v) { return v.frozen_; }
  static constexpr std::uint32_t kViewportFrozen = BmDbViewport::kChangedFrozen;

  static constexpr std::uint32_t kLongSpan = ~std::uint32_t{0};
  static Extra* find_extra(const BmDbObject& o);
  static void set_span_size(BmDbObject& o, std::uint64_t size);

  /// The store behind a database (store_of in db/store.h outside the database's own code).
  static Store& store(const BmDbDatabase& db);

  // Dictionaries and layouts.
  using DictEntry = BmDbDictionary::Entry;
  static std::vector<DictEntry>& entries(BmDbDictionary& d) { return d.entries_; }
  static const std::vector<DictEntry>& entries(const BmDbDictionary& d) { return d.entries_; }
  static constexpr std::uint32_t kDictEntries = BmDbDictionary::kChangedEntries;
  static std::wstring& layout_name(BmDbLayout& l) { return l.name_; }
  static int& tab_order(BmDbLayout& l) { return l.tabOrder_; }
  static std::uint64_t& layout_block(BmDbLayout& l) { return l.block_; }
};

/// The store of an object's database.
Store& store_of(const BmDbObject& object);
inline Store& Access::store(const BmDbDatabase& db) { return *db.store_ptr_; }

}  // namespace brimlo::db
