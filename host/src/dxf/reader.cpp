// reader.cpp - reads the sections of a DXF file into a store: header
// variables, tables, blocks, entities and objects, each object keeping the
// span of text it was read from.
#include "dxf/reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <utility>

#include "db/access.h"
#include "db/store.h"
#include "db/templates.h"
#include "dxf/legacy_subclasses.h"
#include "dxf/legacy_text.h"
#include "dxf/legacy_upgrade.h"
#include "dxf/names.h"
#include "dxf/object_fields.h"
#include "dxf/tokenizer.h"
#include "support/text.h"

namespace brimlo::dxf {

using db::Access;

namespace {

class Parser {
 public:
  Parser(db::Store& store, std::string_view text, const EntityFilter* filter)
      : store_(store), text_(text), tok_(text), filter_(filter) {}

  ReadResult run();

 private:
  [[nodiscard]] bool next(RawTag& tag) {
    Brim::ErrorStatus s = tok_.next(tag);
    if (s == Brim::eOk) return true;
    fail(s, s == Brim::eTruncatedFile ? "the file ends inside a section" : "");
    return false;
  }
  void fail(Brim::ErrorStatus status, std::string detail) {
    if (result_.status != Brim::eOk) return;
    result_.status = status;
    result_.line = tok_.line();
    result_.detail = std::move(detail);
  }
  /// A fault of an object as a whole: the line is that of its "0" pair.
  void fail_at(std::uint32_t offset, Brim::ErrorStatus status, std::string detail) {
    if (result_.status != Brim::eOk) return;
    fail(status, std::move(detail));
    result_.line = 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + offset, '\n'));
  }
  /// Reads the tags of the object whose "0" pair was just read, up to the next code 0.
  [[nodiscard]] bool read_object(RawTag& next_zero);
  std::string_view span(const RawTag& from, const RawTag& to) const {
    return text_.substr(from.offset, to.offset - from.offset);
  }
  /// The pair after a section's ENDSEC; a file ending there lacks its EOF.
  [[nodiscard]] bool after_section(RawTag& tag);
  [[nodiscard]] bool skip_section(RawTag& tag);
  [[nodiscard]] bool read_header(RawTag& tag);
  void read_unit(std::string_view var, std::string_view value);
  [[nodiscard]] bool read_tables(RawTag& tag);
  [[nodiscard]] bool read_blocks(RawTag& tag);
  [[nodiscard]] bool read_entities(RawTag& tag, BmDbBlockTableRecord* block);
  [[nodiscard]] bool read_objects(RawTag& tag);
  /// Where an entity left unloaded is kept: the sequence it is written in
  /// (null: the ENTITIES section) and the loaded entity before it there.
  struct Place {
    const BmDbBlockTableRecord* sequence;
    const BmDbEntity* after;
    /// In ENTITIES: only entities staying there are left out, those of
    /// other blocks (and of a missing owner) load to move or be reported.
    bool by_owner = false;
  };
  /// Reads one entity and, for INSERT and POLYLINE, the entities that follow
  /// it. With a place, one the filter leaves out is kept there as text.
  [[nodiscard]] bool read_entity(RawTag& zero, BmDbBlockTableRecord* block, std::vector<BmDbEntity*>& out,
                                 const Place* place = nullptr);
  /// Whether the filter leaves out the entity whose tags were just read.
  bool leaves_out(const RawTag& zero, const Place& place) const;
  /// Whether the attributes or vertices after an entity of that type all
  /// have handles, looked at without reading them; those lacking one are
  /// given one on loading, so their owner must load.
  bool children_have_handles(std::string_view type, const RawTag& next_zero) const;
  [[nodiscard]] bool keep_unloaded(RawTag& zero, RawTag next_zero, const Place& place);
  [[nodiscard]] bool note_unloaded(const RawTag& zero);
  /// Whether an entity of the ENTITIES section is written there again.
  bool stays_in_entities_section(const BmDbEntity& entity) const;
  BmDbObject* make(const RawTag& zero, const RawTag& next_zero) { return make(zero, span(zero, next_zero)); }
  BmDbObject* make(const RawTag& zero, std::string_view text);
  void add_table(BmDbSymbolTable* table, std::string_view name);
  /// An object of an older release's drawing that its file lacks.
  BmDbObject* synthesize(std::string text);
  /// Layers that entities name but the table lacks are added, as CAD programs do on reading.
  void resolve_names();
  [[nodiscard]] bool finish();
  BmDbBlockTableRecord* block_for_entities_section(const BmDbEntity& entity) const;
  bool has_cycle() const;

  db::Store& store_;
  std::string_view text_;
  Tokenizer tok_;
  ReadResult result_;
  std::vector<RawTag> tags_;
  Pending pending_;
  std::vector<BmDbObject*> unhandled_;  ///< objects read without a handle
  std::vector<BmDbEntity*> loose_;      ///< ENTITIES entities, placed once blocks are known
  std::uint64_t max_handle_ = 0;
  std::wstring clayer_name_;
  std::unordered_set<std::string_view> seen_apps_;
  bool saw_release_ = false;
  legacy::Generation generation_ = legacy::Generation::kR12;  ///< from the header
  std::unordered_set<const BmDbEntity*> paper_;  ///< owner-less entities flagged as paper space
  const EntityFilter* filter_;
  /// The last loaded entity written in the ENTITIES section, for placing unloaded ones.
  const BmDbEntity* entities_anchor_ = nullptr;
};

bool is(const RawTag& tag, int code, std::string_view value) { return tag.code == code && tag.value == value; }

/// Types that mark the file's structure: never an object, wherever they stand.
bool is_structural(std::string_view type) {
  return type == "SECTION" || type == "ENDSEC" || type == "EOF" || type == "TABLE" || type == "ENDTAB" ||
         type == "BLOCK" || type == "ENDBLK";
}

bool Parser::read_object(RawTag& next_zero) {
  tags_.clear();
  for (;;) {
    if (!next(next_zero)) return false;
    if (next_zero.code == 0) return true;
    tags_.push_back(next_zero);
  }
}

BmDbObject* Parser::make(const RawTag& zero, std::string_view text) {
  BmDbObject* object = create_object(zero.value, tags_);
  store_.owned.emplace_back(object);
  Access::type(*object) = zero.value;
  Access::set_span(*object, text);
  Access::db(*object) = store_.db;
  std::uint64_t handle = 0, owner = 0;
  if (!read_identity(zero.value, tags_, handle, owner)) {
    fail_at(zero.offset, Brim::eBadDxfValue, "malformed handle in " + std::string(zero.value));
    return nullptr;
  }
  Access::owner(*object) = owner;
  if (handle == 0) {
    unhandled_.push_back(object);
  } else {
    if (!store_.adopt(object, handle)) {
      fail_at(zero.offset, Brim::eDuplicateHandle, "handle " + format_handle(handle) + " is used twice");
      return nullptr;
    }
    max_handle_ = std::max(max_handle_, handle);
  }
  for (const RawTag& t : tags_)
    if (t.code == 1001 && seen_apps_.insert(t.value).second) store_.xdata_apps.insert(text::folded(text::widen(t.value)));
  std::string reason;
  if (!load_fields(*object, tags_, store_, pending_, reason)) {
    fail_at(zero.offset, Brim::eBadDxfValue, reason);
    return nullptr;
  }
  return object;
}

void Parser::add_table(BmDbSymbolTable* table, std::string_view name) {
  store_.tables.push_back(table);
  if (name == "LAYER") store_.layer_table = static_cast<BmDbLayerTable*>(table);
  else if (name == "LTYPE") store_.linetype_table = static_cast<BmDbLinetypeTable*>(table);
  else if (name == "STYLE") store_.style_table = static_cast<BmDbTextStyleTable*>(table);
  else if (name == "APPID") store_.regapp_table = static_cast<BmDbRegAppTable*>(table);
  else if (name == "BLOCK_RECORD") store_.block_table = static_cast<BmDbBlockTable*>(table);
}

BmDbObject* Parser::synthesize(std::string text) {
  std::string_view kept = store_.keep(std::move(text));
  Tokenizer tok(kept);
  RawTag zero, t;
  if (tok.next(zero) != Brim::eOk) return nullptr;
  tags_.clear();
  while (!tok.at_end() && tok.next(t) == Brim::eOk) tags_.push_back(t);
  if (zero.value != "TABLE") return make(zero, kept);
  std::string_view name;
  for (const RawTag& tag : tags_)
    if (tag.code == 2) name = tag.value;
  BmDbSymbolTable* table = create_table(name);
  store_.owned.emplace_back(table);
  Access::type(*table) = zero.value;
  Access::set_span(*table, kept);
  Access::db(*table) = store_.db;
  unhandled_.push_back(table);
  add_table(table, name);
  return table;
}

bool Parser::after_section(RawTag& tag) {
  if (tok_.at_end()) {
    fail(Brim::eMissingEof, "");
    return false;
  }
  return next(tag);
}

bool Parser::skip_section(RawTag& tag) {
  while (!is(tag, 0, "ENDSEC"))
    if (!next(tag)) return false;
  return after_section(tag);
}

// A unit setting out of range or malformed keeps its default: it only
// affects how numbers are shown.
void Parser::read_unit(std::string_view var, std::string_view value) {
  struct Setting {
    std::string_view name;
    int db::Store::Units::*field;
    int low, high;
  };
  static constexpr Setting settings[] = {{names::kVarLunits, &db::Store::Units::lunits, 1, 5},
                                         {names::kVarLuprec, &db::Store::Units::luprec, 0, 8},
                                         {names::kVarAunits, &db::Store::Units::aunits, 0, 4},
                                         {names::kVarAuprec, &db::Store::Units::auprec, 0, 8}};
  for (const Setting& s : settings) {
    if (var != s.name) continue;
    int v = 0;
    std::string_view t = value;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    std::from_chars_result r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc() && v >= s.low && v <= s.high) store_.units.*(s.field) = v;
  }
}

bool Parser::read_header(RawTag& tag) {
  std::string_view var;
  while (!is(tag, 0, "ENDSEC")) {
    if (tag.code == 9) {
      var = tag.value;
    } else if (var == names::kVarRelease && tag.code == 1) {
      store_.release = std::string(tag.value);
      saw_release_ = true;
    } else if (var == names::kVarCodepage && tag.code == 3) {
      store_.codepage = std::string(tag.value);
    } else if (var == names::kVarHandseed && tag.code == 5) {
      if (!parse_handle(tag.value, store_.file_handseed)) {
        fail(Brim::eBadDxfValue, "malformed handle seed");
        return false;
      }
    } else if (var == names::kVarClayer && tag.code == 8) {
      clayer_name_ = text::widen(tag.value);  // resolved once the layer table is read
    } else if (var == names::kVarCeltype && tag.code == 6) {
      store_.celtype = text::widen(tag.value);
    } else if (var == names::kVarPlotStyleMode && tag.code == 290) {
      store_.color_dependent = tag.value.find('1') != std::string_view::npos;
    } else if (tag.code == 70) {
      read_unit(var, tag.value);
    }
    if (!next(tag)) return false;
  }
  generation_ = legacy::generation_of(saw_release_ ? std::string_view(store_.release) : std::string_view());
  // Older releases are upgraded object by object on reading, so their entities cannot stay as text.
  if (filter_ && generation_ == legacy::Generation::kCurrent) {
    store_.unloaded = std::make_unique<db::UnloadedEntities>();
    store_.unloaded->layers = filter_->layers;
  }
  return after_section(tag);
}

bool Parser::read_tables(RawTag& tag) {
  while (!is(tag, 0, "ENDSEC")) {
    if (!is(tag, 0, "TABLE")) {
      fail(Brim::eBadDxfStructure, "expected TABLE, found " + std::string(tag.value));
      return false;
    }
    RawTag zero = tag;
    if (!read_object(tag)) return false;
    std::string_view table_name;
    for (const RawTag& t : tags_)
      if (t.code == 2) { table_name = t.value; break; }
    BmDbSymbolTable* table = create_table(table_name);
    store_.owned.emplace_back(table);
    Access::type(*table) = zero.value;
    Access::set_span(*table, span(zero, tag));
    Access::db(*table) = store_.db;
    std::uint64_t handle = 0, owner = 0;
    if (!read_identity(zero.value, tags_, handle, owner)) {
      fail(Brim::eBadDxfValue, "malformed handle of table " + std::string(table_name));
      return false;
    }
    Access::owner(*table) = owner;
    if (handle == 0) unhandled_.push_back(table);
    else if (!store_.adopt(table, handle)) {
      fail(Brim::eDuplicateHandle, "handle " + format_handle(handle) + " is used twice");
      return false;
    }
    max_handle_ = std::max(max_handle_, handle);
    add_table(table, table_name);
    while (!is(tag, 0, "ENDTAB")) {
      if (tag.code != 0 || is_structural(tag.value)) {
        fail(Brim::eBadDxfStructure, "table " + std::string(table_name) + " lacks its ENDTAB");
        return false;
      }
      RawTag rec_zero = tag;
      if (!read_object(tag)) return false;
      BmDbObject* object = make(rec_zero, tag);
      if (!object) return false;
      auto* record = BmDbSymbolTableRecord::cast(object);
      // The standard tables name the type of their records.
      if (!record || (legacy::is_record_type(table_name) && rec_zero.value != table_name)) {
        fail(Brim::eBadDxfStructure, std::string(rec_zero.value) + " in table " + std::string(table_name));
        return false;
      }
      Access::records(*table).push_back(record);
      store_.index_record(table, record);
    }
    if (!read_object(tag)) return false;  // ENDTAB carries no tags of its own
  }
  if (store_.layer_table && !clayer_name_.empty())
    store_.clayer = static_cast<BmDbLayerTableRecord*>(store_.lookup(store_.layer_table, clayer_name_));
  // Layers name their linetypes; the linetype table may come after the layer table.
  for (auto& [layer, name] : pending_.layer_linetypes) Access::linetype(*layer) = store_.linetype_named(name);
  pending_.layer_linetypes.clear();
  return after_section(tag);
}

bool Parser::leaves_out(const RawTag& zero, const Place& place) const {
  std::uint64_t handle = 0, owner = 0;
  // An entity without a handle loads, to be given one; a malformed one is reported by loading it.
  if (!read_identity(zero.value, tags_, handle, owner) || handle == 0) return false;
  std::unique_ptr<BmDbObject> probe(create_object(zero.value, tags_));
  if (!BmDbEntity::cast(probe.get())) return false;
  if (filter_->unloaded) return std::binary_search(filter_->unloaded->begin(), filter_->unloaded->end(), handle);
  if (place.by_owner && owner != 0) {
    auto* owner_block = BmDbBlockTableRecord::cast(store_.find(owner));
    if (!owner_block || !store_.entities_in_entities_section(owner_block)) return false;
  }
  std::string_view subclass, layer = "0";
  for (const RawTag& t : tags_) {
    if (t.code == 100) subclass = t.value;
    else if (t.code == 8 && (subclass.empty() || subclass == names::kSubclassEntity)) { layer = t.value; break; }
    else if (t.code == 1001) break;
  }
  return !store_.unloaded->loads_layer(text::widen(layer));
}

std::string_view child_type_of(std::string_view type) {
  return type == "INSERT" ? "ATTRIB" : type == "POLYLINE" ? "VERTEX" : "";
}

bool Parser::children_have_handles(std::string_view type, const RawTag& next_zero) const {
  std::string_view child_type = child_type_of(type);
  Tokenizer ahead = tok_;
  RawTag zero = next_zero, tag;
  std::vector<RawTag> tags;
  while (!child_type.empty() && (zero.value == child_type || zero.value == "SEQEND")) {
    tags.clear();
    for (;;) {
      if (ahead.next(tag) != Brim::eOk) return true;  // reported when read
      if (tag.code == 0) break;
      tags.push_back(tag);
    }
    std::uint64_t handle = 0, owner = 0;
    if (read_identity(zero.value, tags, handle, owner) && handle == 0) return false;
    if (zero.value == "SEQEND") break;
    zero = tag;
  }
  return true;
}

bool Parser::note_unloaded(const RawTag& zero) {
  std::uint64_t handle = 0, owner = 0;
  if (!read_identity(zero.value, tags_, handle, owner)) {
    fail_at(zero.offset, Brim::eBadDxfValue, "malformed handle in " + std::string(zero.value));
    return false;
  }
  max_handle_ = std::max(max_handle_, handle);
  for (const RawTag& t : tags_)
    if (t.code == 1001 && seen_apps_.insert(t.value).second) store_.xdata_apps.insert(text::folded(text::widen(t.value)));
  store_.unloaded->note(zero.value, tags_, handle);
  return true;
}

bool Parser::keep_unloaded(RawTag& zero, RawTag next_zero, const Place& place) {
  std::uint32_t start = zero.offset;
  std::string_view type = zero.value;
  if (!note_unloaded(zero)) return false;
  zero = next_zero;
  // Attributes and vertices go with their owner, whatever their layers.
  std::string_view child_type = child_type_of(type);
  while (!child_type.empty() && (zero.value == child_type || zero.value == "SEQEND")) {
    bool is_end = zero.value == "SEQEND";
    if (!read_object(next_zero) || !note_unloaded(zero)) return false;
    zero = next_zero;
    if (is_end) break;
  }
  store_.unloaded->keep(place.sequence, place.after, text_.substr(start, zero.offset - start));
  return true;
}

bool Parser::stays_in_entities_section(const BmDbEntity& entity) const {
  std::uint64_t owner = Access::owner(const_cast<BmDbEntity&>(entity));
  auto* block = BmDbBlockTableRecord::cast(store_.find(owner));
  return owner == 0 || !block || store_.entities_in_entities_section(block);
}

bool Parser::read_entity(RawTag& zero, BmDbBlockTableRecord* block, std::vector<BmDbEntity*>& out,
                         const Place* place) {
  RawTag next_zero;
  if (!read_object(next_zero)) return false;
  if (place && leaves_out(zero, *place) && children_have_handles(zero.value, next_zero))
    return keep_unloaded(zero, next_zero, *place);
  BmDbObject* object = make(zero, next_zero);
  if (!object) return false;
  auto* entity = BmDbEntity::cast(object);
  if (!entity) {
    fail(Brim::eBadDxfStructure, std::string(zero.value) + " is not an entity");
    return false;
  }
  if (Access::owner(*entity) == 0 && !block) {
    // Paper space holds the owner-less entities flagged so (files before R2000).
    for (const RawTag& t : tags_)
      if (t.code == 67 && t.value.find('1') != std::string_view::npos) paper_.insert(entity);
  }
  zero = next_zero;
  auto* insert = BmDbBlockReference::cast(entity);
  auto* polyline = BmDbPolylineBase::cast(entity);
  if (insert || polyline) {
    std::string_view child_type = insert ? "ATTRIB" : "VERTEX";
    while (zero.value == child_type || zero.value == "SEQEND") {
      bool is_end = zero.value == "SEQEND";
      if (!read_object(next_zero)) return false;
      BmDbObject* child = make(zero, next_zero);
      if (!child) return false;
      if (is_end) {
        auto* end = static_cast<BmDbSequenceEnd*>(child);
        if (insert) Access::seqend(*insert) = end;
        else Access::seqend(*polyline) = end;
      } else if (insert) {
        Access::attributes(*insert).push_back(static_cast<BmDbAttribute*>(child));
      } else {
        auto* vertex = BmDbVertex::cast(child);
        if (!vertex) { fail(Brim::eBadDxfStructure, "malformed vertex"); return false; }
        Access::vertices(*polyline).push_back(vertex);
      }
      zero = next_zero;
      if (is_end) break;
    }
  }
  out.push_back(entity);
  return true;
}

bool Parser::read_blocks(RawTag& tag) {
  while (!is(tag, 0, "ENDSEC")) {
    if (!is(tag, 0, "BLOCK")) {
      fail(Brim::eBadDxfStructure, "expected BLOCK, found " + std::string(tag.value));
      return false;
    }
    RawTag zero = tag;
    if (!read_object(tag)) return false;
    auto* begin = static_cast<BmDbBlockBegin*>(make(zero, tag));
    if (!begin) return false;
    std::wstring name = std::move(pending_.block_begin_name);
    BmDbBlockTableRecord* record = nullptr;
    if (BmDbObject* owner = store_.find(Access::owner(*begin))) record = BmDbBlockTableRecord::cast(owner);
    if (generation_ == legacy::Generation::kR12) name = legacy::block_name(name);
    if (!record && store_.block_table)
      record = static_cast<BmDbBlockTableRecord*>(store_.lookup(store_.block_table, name));
    if (!record && generation_ == legacy::Generation::kR12)
      record = legacy::add_block_record(store_, name, [this](std::string text) { return synthesize(std::move(text)); });
    if (!record || Access::begin(*record)) {
      fail(Brim::eBadDxfStructure, "block " + text::narrow(name) + " has no block record of its own");
      return false;
    }
    Access::begin(*record) = begin;
    // Layout entities found here are written in ENTITIES, where the current format keeps them.
    bool in_entities = store_.entities_in_entities_section(record);
    bool filtered = store_.unloaded && store_.is_layout_block(record);
    std::vector<BmDbEntity*> entities;
    while (!is(tag, 0, "ENDBLK")) {
      if (tag.code != 0 || is_structural(tag.value)) {
        fail(Brim::eBadDxfStructure, "block " + text::narrow(name) + " lacks its ENDBLK");
        return false;
      }
      const BmDbEntity* last = entities.empty() ? nullptr : entities.back();
      Place place = in_entities ? Place{nullptr, last ? last : entities_anchor_} : Place{record, last};
      if (!read_entity(tag, record, entities, filtered ? &place : nullptr)) return false;
    }
    if (in_entities && !entities.empty()) entities_anchor_ = entities.back();
    RawTag end_zero = tag;
    if (!read_object(tag)) return false;
    auto* end = BmDbBlockEnd::cast(make(end_zero, tag));
    if (!end) return false;
    Access::end(*record) = end;
    for (BmDbEntity* e : entities) {
      Access::owner(*e) = record->handle().value();
      Access::entities(*record).push_back(e);
      if (in_entities) store_.entities.push_back(e);
    }
    store_.blocks.push_back(record);
  }
  return after_section(tag);
}

BmDbBlockTableRecord* Parser::block_for_entities_section(const BmDbEntity& entity) const {
  if (BmDbObject* owner = store_.find(Access::owner(entity)))
    if (auto* record = BmDbBlockTableRecord::cast(owner)) return record;
  return nullptr;
}

bool Parser::read_entities(RawTag& tag, BmDbBlockTableRecord*) {
  while (!is(tag, 0, "ENDSEC")) {
    if (tag.code != 0 || is_structural(tag.value)) {
      fail(Brim::eBadDxfStructure, "unexpected " + std::string(tag.value) + " in the ENTITIES section");
      return false;
    }
    std::size_t before = loose_.size();
    Place place{nullptr, entities_anchor_, true};
    if (!read_entity(tag, nullptr, loose_, store_.unloaded ? &place : nullptr)) return false;
    if (loose_.size() > before && stays_in_entities_section(*loose_.back())) entities_anchor_ = loose_.back();
  }
  return after_section(tag);
}

bool Parser::read_objects(RawTag& tag) {
  while (!is(tag, 0, "ENDSEC")) {
    if (tag.code != 0 || is_structural(tag.value)) {
      fail(Brim::eBadDxfStructure, "unexpected " + std::string(tag.value) + " in the OBJECTS section");
      return false;
    }
    RawTag zero = tag;
    if (!read_object(tag)) return false;
    BmDbObject* object = make(zero, tag);
    if (!object) return false;
    if (store_.objects.empty()) store_.root = BmDbDictionary::cast(object);
    store_.objects.push_back(object);
  }
  return after_section(tag);
}

bool Parser::has_cycle() const {
  // Depth-first walk of block references with a stack of its own, so that
  // deeply nested blocks cannot exhaust the call stack; a block reached again
  // while it is still on the stack is a cycle.
  enum class Mark { kNew, kOnStack, kDone };
  std::unordered_map<const BmDbBlockTableRecord*, Mark> marks;
  auto target_of = [&](const BmDbEntity* e) -> const BmDbBlockTableRecord* {
    auto* insert = BmDbBlockReference::cast(e);
    return insert ? BmDbBlockTableRecord::cast(store_.find(Access::block(*const_cast<BmDbBlockReference*>(insert))))
                  : nullptr;
  };
  std::vector<std::pair<const BmDbBlockTableRecord*, std::size_t>> stack;
  for (const BmDbBlockTableRecord* root : store_.blocks) {
    if (marks[root] != Mark::kNew) continue;
    marks[root] = Mark::kOnStack;
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
      auto& [block, next] = stack.back();
      const auto& entities = Access::entities(*block);
      if (next == entities.size()) {
        marks[block] = Mark::kDone;
        stack.pop_back();
        continue;
      }
      const BmDbBlockTableRecord* target = target_of(entities[next++]);
      if (!target) continue;
      Mark& mark = marks[target];
      if (mark == Mark::kOnStack) return true;
      if (mark == Mark::kNew) {
        mark = Mark::kOnStack;
        stack.emplace_back(target, 0);
      }
    }
  }
  return false;
}

void Parser::resolve_names() {
  auto implied_layer = [this](const std::wstring& name) {
    auto* layer = static_cast<BmDbLayerTableRecord*>(store_.lookup(store_.layer_table, name));
    if (layer) return layer;
    // Known to the database but written only once changed, so that an
    // unchanged drawing saves as it was read; it takes its handle then.
    layer = new BmDbLayerTableRecord;
    store_.owned.emplace_back(layer);
    Access::name(*layer) = name;
    Access::type(*layer) = "LAYER";
    Access::db(*layer) = store_.db;
    Access::owner(*layer) = store_.layer_table->handle().value();
    Access::set_span(*layer, store_.keep(db::record_template(*layer)));
    Access::linetype(*layer) = store_.linetype_named(names::kContinuous);
    Access::records(*store_.layer_table).push_back(layer);
    store_.index_record(store_.layer_table, layer);
    store_.implicit.insert(layer);
    return layer;
  };
  for (auto& [entity, name] : pending_.layer_names) Access::layer(*entity) = implied_layer(name);
  pending_.layer_names.clear();
  // Unloaded entities imply their layers just as loaded ones do.
  if (store_.unloaded)
    for (const std::wstring& name : store_.unloaded->layer_spellings) implied_layer(name);
  for (auto& [entity, name] : pending_.linetype_names)
    if (BmDbLinetypeTableRecord* linetype = store_.linetype_named(name)) Access::linetype(*entity) = linetype;
  pending_.linetype_names.clear();
}

bool Parser::finish() {
  if (store_.unloaded) {
    bool unique = store_.unloaded->seal();
    for (std::uint64_t h : store_.unloaded->handles()) unique = unique && !store_.find(h);
    if (!unique) {
      fail(Brim::eDuplicateHandle, "a handle of an unloaded entity is used twice");
      return false;
    }
  }
  store_.next_handle = std::max(store_.file_handseed, max_handle_ + 1);
  for (BmDbObject* o : unhandled_) {
    store_.adopt(o, store_.new_handle());
    Access::changed(*o) |= Access::kChangedIdentity;
  }
  const BmDbBlockTableRecord* last_block = nullptr;
  bool last_in_section = false;
  for (BmDbEntity* e : loose_) {
    BmDbBlockTableRecord* block = block_for_entities_section(*e);
    if (!block && Access::owner(*e) != 0) {
      fail(Brim::eDanglingHandle, "entity " + format_handle(e->handle().value()) + " names a missing owner");
      return false;
    }
    if (!block) {
      // Files without owners: paper-space flag 67 decides, as the file's own layout did.
      std::wstring_view space = paper_.count(e) ? names::kPaperSpaceW : names::kModelSpaceW;
      for (BmDbBlockTableRecord* b : store_.blocks)
        if (text::equal_ignoring_case(b->name(), space)) block = b;
    }
    if (!block) {
      fail(Brim::eBadDxfStructure, "entities without a model space block");
      return false;
    }
    Access::owner(*e) = block->handle().value();
    Access::entities(*block).push_back(e);
    // Those of an ordinary block are written with it, in BLOCKS.
    if (block != last_block) {
      last_block = block;
      last_in_section = store_.entities_in_entities_section(block);
    }
    if (last_in_section) store_.entities.push_back(e);
  }
  for (auto& [insert, name] : pending_.block_names) {
    BmDbSymbolTableRecord* record = store_.block_table ? store_.lookup(store_.block_table, name) : nullptr;
    Access::block(*insert) = record ? record->handle().value() : 0;
  }
  if (store_.block_table) {
    for (BmDbSymbolTableRecord* r : Access::records(*store_.block_table)) {
      auto* block = static_cast<BmDbBlockTableRecord*>(r);
      if (!Access::begin(*block)) {
        fail(Brim::eBadDxfStructure, "block record " + text::narrow(block->name()) + " has no block");
        return false;
      }
      std::uint64_t layout = Access::layout(*block);
      if (layout != 0 && !store_.find(layout)) {
        fail(Brim::eDanglingHandle, "block record " + text::narrow(block->name()) + " names a missing layout");
        return false;
      }
    }
  }
  for (BmDbObject* o : store_.objects) {
    if (auto* layout = BmDbLayout::cast(o)) {
      std::uint64_t block = Access::layout_block(*layout);
      if (block != 0 && !BmDbBlockTableRecord::cast(store_.find(block))) {
        fail(Brim::eDanglingHandle, "layout " + text::narrow(layout->getLayoutName()) + " names a missing block");
        return false;
      }
    }
  }
  if (has_cycle()) {
    fail(Brim::eSelfReferencingBlock, "");
    return false;
  }
  return true;
}

ReadResult Parser::run() {
  RawTag tag;
  // Comments before the first section are kept as they stand.
  std::size_t prefix_end = 0;
  for (;;) {
    if (tok_.at_end()) {
      fail(Brim::eNotADrawing, "the file holds no DXF section");
      return result_;
    }
    Brim::ErrorStatus s = tok_.next(tag);
    if (s != Brim::eOk || (tag.code != 999 && !is(tag, 0, "SECTION"))) {
      fail(Brim::eNotADrawing, "the file does not start like a DXF file");
      return result_;
    }
    if (tag.code == 0) break;
    prefix_end = tok_.position();
  }
  if (prefix_end > 0) store_.sections.push_back({db::SectionKind::kRaw, text_.substr(0, prefix_end)});
  bool saw_eof = false;
  bool seen[static_cast<int>(db::SectionKind::kRaw)] = {};
  while (!saw_eof) {
    if (is(tag, 0, "EOF")) {
      saw_eof = true;
      break;
    }
    if (!is(tag, 0, "SECTION")) {
      fail(Brim::eBadDxfStructure, "expected SECTION, found " + std::string(tag.value));
      return result_;
    }
    std::uint32_t start = tag.offset;
    RawTag name;
    if (!next(name)) return result_;
    if (name.code != 2) {
      fail(Brim::eBadDxfStructure, "a section without a name");
      return result_;
    }
    for (auto [kind, known] : {std::pair{db::SectionKind::kHeader, "HEADER"}, {db::SectionKind::kClasses, "CLASSES"},
                               {db::SectionKind::kTables, "TABLES"}, {db::SectionKind::kBlocks, "BLOCKS"},
                               {db::SectionKind::kEntities, "ENTITIES"}, {db::SectionKind::kObjects, "OBJECTS"}})
      if (name.value == known && std::exchange(seen[static_cast<int>(kind)], true)) {
        fail(Brim::eBadDxfStructure, "a second " + std::string(known) + " section");
        return result_;
      }
    if (!next(tag)) return result_;
    bool ok = false;
    db::SectionKind kind = db::SectionKind::kRaw;
    if (name.value == "HEADER") { kind = db::SectionKind::kHeader; ok = read_header(tag); }
    else if (name.value == "CLASSES") { kind = db::SectionKind::kClasses; ok = skip_section(tag); }
    else if (name.value == "TABLES") { kind = db::SectionKind::kTables; ok = read_tables(tag); }
    else if (name.value == "BLOCKS") { kind = db::SectionKind::kBlocks; ok = read_blocks(tag); }
    else if (name.value == "ENTITIES") { kind = db::SectionKind::kEntities; ok = read_entities(tag, nullptr); }
    else if (name.value == "OBJECTS") { kind = db::SectionKind::kObjects; ok = read_objects(tag); }
    else ok = skip_section(tag);
    if (!ok) {
      if (result_.status == Brim::eTruncatedFile && tok_.at_end()) result_.detail = "the file ends inside a section";
      return result_;
    }
    // The pair after the section (EOF, or the next SECTION) is not part of it.
    store_.sections.push_back({kind, text_.substr(start, tag.offset - start)});
  }
  if (!saw_eof) {
    fail(Brim::eMissingEof, "");
    return result_;
  }
  if (generation_ == legacy::Generation::kR12)
    legacy::add_missing_structure(store_, pending_, [this](std::string text) { return synthesize(std::move(text)); });
  if (!store_.layer_table || !store_.block_table || !store_.linetype_table) {
    fail(Brim::eBadDxfStructure, "the drawing lacks its layer, linetype or block table");
    return result_;
  }
  resolve_names();
  if (!finish()) return result_;
  result_.repairs = legacy::upgrade(store_, generation_);
  return result_;
}

bool detect_release_and_codepage(std::string_view text, std::string& release, std::string& codepage) {
  // A quick look at the header only: the encoding must be known before parsing.
  Tokenizer tok(text);
  RawTag tag;
  std::string_view var;
  int seen = 0;
  while (!tok.at_end() && seen < 2) {
    if (tok.next(tag) != Brim::eOk) return false;
    if (is(tag, 0, "ENDSEC")) break;
    if (tag.code == 9) var = tag.value;
    else if (var == names::kVarRelease && tag.code == 1) { release = std::string(tag.value); ++seen; }
    else if (var == names::kVarCodepage && tag.code == 3) { codepage = std::string(tag.value); ++seen; }
  }
  return true;
}

}  // namespace

std::string release_of(std::string_view text) {
  std::string release, codepage;
  detect_release_and_codepage(text, release, codepage);
  return release;
}

ReadResult parse(std::string bytes, db::Store& store, const EntityFilter* filter) {
  ReadResult result;
  if (bytes.empty()) {
    result.status = Brim::eNotADrawing;
    result.detail = "the file is empty";
    return result;
  }
  if (Brim::ErrorStatus s = sniff(std::string_view(bytes).substr(0, 64)); s != Brim::eOk) {
    result.status = s;
    result.detail = "release " + bytes.substr(0, 6);
    return result;
  }
  if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size())) {
    result.status = Brim::eNulCharacter;
    result.line = 1 + std::count(static_cast<const char*>(bytes.data()), static_cast<const char*>(nul), '\n');
    return result;
  }
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  std::string release, codepage;
  detect_release_and_codepage(bytes, release, codepage);
  bool ascii_only = std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // Only a well-formed older release says the text is in a code page; anything else is taken as UTF-8.
  bool well_formed = release.size() == 6 && release.compare(0, 3, "AC1") == 0 &&
                     std::all_of(release.begin() + 3, release.end(), [](char c) { return c >= '0' && c <= '9'; });
  bool converted_text = false;
  if (!ascii_only && well_formed && release < names::kFirstUtf8Release) {
    std::string converted;
    if (text::codepage_to_utf8(codepage.empty() ? "ANSI_1252" : codepage, bytes, converted)) {
      bytes.swap(converted);
      converted_text = true;
    }
  }
  if (!well_formed || release < names::kFirstUtf8Release) converted_text |= legacy::decode_unicode_escapes(bytes);
  store.bytes = std::move(bytes);
  std::string_view text(store.bytes);
  std::size_t first_nl = text.find('\n');
  std::string_view first_line = text.substr(0, first_nl);
  store.style.crlf = !first_line.empty() && first_line.back() == '\r';
  store.style.padded = !first_line.empty() && first_line.front() == ' ';
  Parser parser(store, text, filter);
  result = parser.run();
  // Converted text would be converted again: only unconverted text reads back the same.
  store.pristine = result.status == Brim::eOk && !converted_text;
  return result;
}

}  // namespace brimlo::dxf
