// writer.cpp - writes the sections of a store, each object from the text it
// was read with and its modelled values.
#include "dxf/writer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <thread>
#include <utility>

#include "db/access.h"
#include "db/store.h"
#include "db/xdata.h"
#include "dxf/header_fields.h"
#include "dxf/values.h"
#include "dxf/names.h"
#include "dxf/object_fields.h"
#include "dxf/object_types.h"
#include "dxf/tag_edit.h"
#include "support/ordered_chunks.h"
#include "support/text.h"

namespace brimlo::dxf {

using db::Access;

namespace {

std::string num(long v) { return std::to_string(v); }

/// Records' names as the file's bytes, each converted once per save: an
/// open-addressed array of record addresses, probed by their high bits, since
/// the low ones repeat with the records' spacing.
class RecordNames {
 public:
  std::string_view of(const BmDbSymbolTableRecord& record) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    Slot* slots = slots_.data();
    for (std::size_t at = slot(&record);; at = (at + 1) & mask_) {
      Slot& s = slots[at];
      if (s.record == &record) return s.name;
      if (s.record) continue;
      names_.push_back(text::narrow(record.name()));
      s = {&record, names_.back()};
      ++used_;
      return s.name;
    }
  }

 private:
  struct Slot {
    const BmDbSymbolTableRecord* record = nullptr;
    std::string_view name;
  };
  std::size_t slot(const void* record) const {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(record) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void grow() {
    std::vector<Slot> old(slots_.empty() ? 256 : slots_.size() * 2);
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(slots_.size());
    mask_ = slots_.size() - 1;
    for (const Slot& s : old)
      if (s.record)
        for (std::size_t at = slot(s.record);; at = (at + 1) & mask_)
          if (!slots_[at].record) {
            slots_[at] = s;
            break;
          }
  }
  std::vector<Slot> slots_;
  std::deque<std::string> names_;  ///< stable: the views given out stay valid
  std::size_t used_ = 0, mask_ = 0;
  int shift_ = 64;
};

class Writer {
 public:
  Writer(const db::Store& store, ByteSink& sink) : store_(store), out_(sink, store.contents().style) {}
  void run();

 private:
  void header(std::string_view raw);
  void tables();
  void blocks();
  void entities();
  void objects();
  void section_start(std::string_view name) {
    out_.tag(0, "SECTION");
    out_.tag(2, name);
  }
  void entity(const BmDbEntity* e);
  /// A loaded entity, then the unloaded ones that followed it in the file.
  void entity_and_kept(const BmDbEntity* e);
  /// The entities of a section or block, each with the unloaded ones after it.
  void entity_list(const std::vector<BmDbEntity*>& list);
  void kept(const std::vector<std::string_view>* texts);
  void object(const BmDbObject* o);
  void patch(const BmDbObject& o, TagEdit& edit);
  void patch_layer(const BmDbLayerTableRecord& r, std::uint32_t changed, TagEdit& edit);
  void patch_entity(const BmDbEntity& e, std::uint32_t changed, TagEdit& edit);
  void write_xdata(const std::vector<db::XdataItem>& items);
  /// A record's name as the file's bytes, converted once per save.
  std::string_view name_bytes(const BmDbSymbolTableRecord& record);

  const db::Store& store_;
  TagWriter out_;
  TagEdit edit_;  ///< the changed object being written; its storage serves them all
  RecordNames names_;
  const BmDbLinetypeTableRecord* last_linetype_ = nullptr;
  std::string_view last_linetype_name_;
};

std::string_view Writer::name_bytes(const BmDbSymbolTableRecord& record) { return names_.of(record); }

void Writer::patch_layer(const BmDbLayerTableRecord& rec, std::uint32_t changed, TagEdit& edit) {
  std::string_view sub = names::kSubclassLayer;
  if (changed & Access::kLayerColor) {
    const BmCmColor& c = Access::color(rec);
    int index = c.colorIndex();
    if (index < 1 || index > 255) index = 7;
    edit.set(sub, 62, num(Access::off(rec) ? -index : index), {70, 2});
    if (c.isByColor()) {
      edit.set(sub, 420, num(static_cast<long>(c.rgb())), {62});
      if (c.hasBookName()) edit.set(sub, 430, text::narrow(c.bookName() + L"$" + c.colorName()), {420});
      else edit.remove(sub, 430);
    } else {
      edit.remove(sub, 420);
      edit.remove(sub, 430);
    }
  }
  if (changed & Access::kLayerLinetype) {
    const BmDbObject* lt = Access::linetype(rec);
    std::wstring name = lt ? static_cast<const BmDbLinetypeTableRecord*>(lt)->name() : L"Continuous";
    edit.set(sub, 6, text::narrow(name), {430, 420, 62});
  }
  if (changed & Access::kLayerPlottable) {
    if (Access::plottable(rec)) edit.remove(sub, 290);
    else edit.set(sub, 290, "0", {6, 62});
  }
  if (changed & Access::kLayerLineWeight) edit.set(sub, 370, num(Access::line_weight(rec)), {290, 6, 62});
  if ((changed & Access::kLayerPlotStyle) && Access::plot_style(rec) != 0)
    edit.set(sub, 390, format_handle(Access::plot_style(rec)), {370, 290, 6});
}

void Writer::patch_entity(const BmDbEntity& ent, std::uint32_t changed, TagEdit& edit) {
  // Each common value is written back where the entity's text holds it.
  if ((changed & Access::kEntityLayer) && Access::layer(ent)) edit.set_common(8, name_bytes(*Access::layer(ent)), {410, 67});
  if (changed & Access::kEntityLinetype) {
    if (BmDbLinetypeTableRecord* lt = Access::linetype(ent)) {
      // Entities share few line types: the last one's name is at hand.
      if (lt != last_linetype_) last_linetype_name_ = name_bytes(*lt);
      last_linetype_ = lt;
      edit.set_common(6, last_linetype_name_, {8});
    }
    else edit.remove_common(6);
  }
  if (changed & Access::kEntityColor) {
    std::int16_t index = Access::color_index(ent);
    std::uint32_t tc = Access::true_color(ent);
    if (index == 256 && !(tc & 0x1000000u)) edit.remove_common(62);
    else edit.set_common(62, edit.own(num(index)), {347, 6, 8});
    if (tc & 0x1000000u) edit.set_common(420, edit.own(num(static_cast<long>(tc & 0xFFFFFFu))), {62});
    else edit.remove_common(420);
    if (const std::wstring* name = Access::color_name(ent)) edit.set_common(430, edit.own(text::narrow(*name)), {420});
    else edit.remove_common(430);
  }
  if (changed & Access::kEntityTransparency) {
    const BmCmTransparency& t = Access::transparency(ent);
    if (t.isByLayer()) edit.remove_common(440);
    else edit.set_common(440, edit.own(num(static_cast<long>(t.serializeOut()))), {430, 420, 62, 6, 8});
  }
  if (changed & Access::kEntityLineWeight) {
    BmDb::LineWeight w = Access::line_weight(ent);
    if (w == BmDb::kLnWtByLayer) edit.remove_common(370);
    else edit.set_common(370, edit.own(num(w)), {440, 430, 420, 62, 6, 8});
  }
  if (auto* vp = (changed & Access::kViewportFrozen) ? BmDbViewport::cast(&ent) : nullptr) {
    std::vector<std::string> handles;
    for (std::uint64_t h : Access::frozen(*vp)) handles.push_back(format_handle(h));
    edit.replace_all(names::kSubclassViewport, 331, handles, {72, 51, 50});
  }
}

void Writer::patch(const BmDbObject& o, TagEdit& edit) {
  std::uint32_t changed = Access::changed(o);
  if (changed & Access::kChangedIdentity) {
    edit.set_identity(handle_code(o.dxfName()), format_handle(o.handle().value()), format_handle(Access::owner(o)));
  }
  // Most changed objects are entities, which are none of the kinds below.
  if (auto* entity = BmDbEntity::cast(&o)) {
    patch_entity(*entity, changed, edit);
    return;
  }
  if (auto* table = BmDbSymbolTable::cast(&o); table && (changed & db::kChangedTableCount)) {
    long count = 0;
    for (const BmDbSymbolTableRecord* r : Access::records(*table))
      if (!r->isErased()) ++count;
    edit.set(names::kSubclassSymbolTable, 70, num(count), {100});
  }
  if (auto* record = BmDbSymbolTableRecord::cast(&o)) {
    const BmDbSymbolTableRecord& rec = *record;
    // A record's name and flags stand in its own subclass (the whole body in files without one).
    std::string_view sub = edit.has_subclasses() ? data_marker(o.dxfName()) : std::string_view();
    if (edit.range(sub).first == TagEdit::npos) sub = {};
    if (changed & Access::kRecordName) edit.set(sub, 2, text::narrow(Access::name(rec)), {});
    if ((changed & Access::kRecordFlags) && !BmDbBlockTableRecord::cast(&o))
      edit.set(sub, 70, num(Access::flags(rec)), {2});
  }
  if (auto* layer = BmDbLayerTableRecord::cast(&o)) patch_layer(*layer, changed, edit);
  if (auto* lt = BmDbLinetypeTableRecord::cast(&o); lt && (changed & Access::kLinetypeStyles)) {
    // Dash definitions keep their places; only the style handles are renamed.
    const auto& styles = Access::styles(*lt);
    std::size_t k = 0;
    for (OutTag& t : edit.tags())
      if (t.code == 340 && k < styles.size()) t.value = edit.own(format_handle(styles[k++]));
  }
  if (auto* dict = BmDbDictionary::cast(&o); dict && (changed & Access::kDictEntries)) {
    auto [b, e] = edit.range(names::kSubclassDictionary);
    if (b != TagEdit::npos) {
      auto& tags = edit.tags();
      std::vector<OutTag> kept(tags.begin(), tags.begin() + static_cast<long>(b));
      for (std::size_t i = b; i < e; ++i)
        if (tags[i].code != 3 && tags[i].code != 350 && tags[i].code != 360) kept.push_back(tags[i]);
      for (const auto& entry : Access::entries(*dict)) {
        kept.push_back({3, edit.own(text::narrow(entry.name))});
        kept.push_back({entry.code, edit.own(format_handle(entry.handle))});
      }
      kept.insert(kept.end(), tags.begin() + static_cast<long>(e), tags.end());
      tags = std::move(kept);
    }
  }
}

void Writer::write_xdata(const std::vector<db::XdataItem>& items) {
  for (const db::XdataItem& item : items) {
    if (item.code >= 1010 && item.code <= 1013) {
      std::string_view v = item.value;
      for (int k = 0; k < 3; ++k) {
        std::size_t nl = v.find('\n');
        out_.tag(item.code + 10 * k, v.substr(0, nl));
        v = nl == std::string_view::npos ? std::string_view() : v.substr(nl + 1);
      }
    } else {
      out_.tag(item.code, item.value);
    }
  }
}

void Writer::object(const BmDbObject* o) {
  if (o->isErased() || store_.implied(o)) return;
  std::uint32_t changed = Access::changed(*o);
  if (changed == 0) {
    out_.raw(Access::span(*o));
    return;
  }
  TagEdit& edit = edit_;
  bool layer_transparency = (changed & Access::kLayerTransparency) && BmDbLayerTableRecord::cast(o);
  bool new_xdata = (changed & Access::kChangedXdata) || layer_transparency;
  // A styled entity is read only as far as its common values: the rest is copied as it stands.
  if (Access::styled(*o) && !new_xdata && !(changed & Access::kViewportFrozen))
    edit.read_common(Access::span(*o), store_.contents().style);
  else
    edit.read(Access::span(*o), store_.contents().style);
  patch(*o, edit);
  if (new_xdata) edit.drop_xdata();
  edit.write(out_);
  if (!new_xdata) return;
  std::vector<db::XdataItem> items = Access::xdata_items(*o);
  if (layer_transparency) {
    // Layer transparency is stored as extended data of its own application.
    std::vector<db::XdataItem> kept;
    bool skip = false;
    for (db::XdataItem& item : items) {
      if (item.code == 1001) skip = item.value == names::kTransparencyAppUtf8;
      if (!skip) kept.push_back(std::move(item));
    }
    const auto& layer = *static_cast<const BmDbLayerTableRecord*>(o);
    const BmCmTransparency& t = Access::transparency(layer);
    if (t.isByAlpha()) {
      kept.push_back({1001, std::string(names::kTransparencyAppUtf8)});
      kept.push_back({1071, num(static_cast<long>(t.serializeOut()))});
    }
    items = std::move(kept);
  }
  write_xdata(items);
}

void Writer::entity(const BmDbEntity* entity) {
  object(entity);
  if (auto* insert = BmDbBlockReference::cast(entity)) {
    for (BmDbAttribute* a : Access::attributes(*insert)) object(a);
    if (BmDbSequenceEnd* end = Access::seqend(*insert)) object(end);
  } else if (auto* polyline = BmDbPolylineBase::cast(entity)) {
    for (BmDbVertex* v : Access::vertices(*polyline)) object(v);
    if (BmDbSequenceEnd* end = Access::seqend(*polyline)) object(end);
  }
}

void Writer::kept(const std::vector<std::string_view>* texts) {
  if (!texts) return;
  for (std::string_view text : *texts) out_.raw(text);
}

void Writer::entity_and_kept(const BmDbEntity* e) {
  entity(e);
  if (store_.contents().unloaded) kept(store_.contents().unloaded->after(e));
}

/// Entities go in chunks of this many. A list whose changed entities fill a
/// few chunks is written by workers, each chunk into a buffer of its own, and
/// the buffers go into the sink in order: changed entities cost far more than
/// the copies of unchanged ones.
constexpr std::size_t kChunk = 1024;
constexpr std::size_t kMostWorkers = 6;
constexpr std::size_t kSampleEvery = 64;

/// Whether an estimate from every kSampleEvery-th entity finds changed entities for two chunks.
bool worth_workers(const std::vector<BmDbEntity*>& list) {
  std::size_t changed = 0;
  for (std::size_t i = 0; i < list.size(); i += kSampleEvery)
    if (Access::changed(*list[i]) != 0) ++changed;
  return changed * kSampleEvery >= 2 * kChunk;
}

std::size_t worker_count() {
  std::size_t cores = std::thread::hardware_concurrency();
  return cores > 1 ? std::min(cores - 1, kMostWorkers) : 0;
}

void Writer::entity_list(const std::vector<BmDbEntity*>& list) {
  std::size_t chunks = (list.size() + kChunk - 1) / kChunk;
  std::size_t workers = chunks >= 4 && worth_workers(list) ? worker_count() : 0;
  if (workers == 0) {
    for (const BmDbEntity* e : list) entity_and_kept(e);
    return;
  }
  // Each worker writes with a writer of its own; the objects are only read.
  std::vector<std::unique_ptr<Writer>> writers(workers);
  // A slot for each worker's chunk and two more: the sink takes a chunk far
  // sooner than a worker makes one, so that workers seldom wait for a slot.
  std::vector<io::BufferSink> buffers(workers + 2);
  support::run_ordered_chunks(
      chunks, workers, buffers.size(),
      [&](std::size_t worker, std::size_t chunk, std::size_t slot) {
        io::BufferSink& buffer = buffers[slot];
        buffer.clear();
        if (!writers[worker]) writers[worker] = std::make_unique<Writer>(store_, buffer);
        Writer& writer = *writers[worker];
        writer.out_.retarget(buffer);
        for (std::size_t i = chunk * kChunk, end = std::min(list.size(), i + kChunk); i < end; ++i)
          writer.entity_and_kept(list[i]);
      },
      [&](std::size_t, std::size_t slot) { out_.raw(buffers[slot].bytes()); });
}

namespace {

/// Whether a unit's text in the file reads as the value held: one out of
/// range or malformed read as the default.
bool same_unit(const UnitSetting& unit, std::string_view text, const std::string& held) {
  long number = 0;
  if (!parse_int(text, number) || number < unit.low || number > unit.high)
    number = db::DrawingUnits{}.*unit.field;
  return std::to_string(number) == held;
}

}  // namespace

void Writer::header(std::string_view raw) {
  TagEdit edit;
  edit.read(raw, store_.contents().style);
  auto& tags = edit.tags();
  std::string seed = format_handle(store_.handle_seed());
  std::string clayer = store_.contents().clayer ? text::narrow(store_.contents().clayer->name()) : "0";
  std::string mode = store_.contents().color_dependent ? "1" : "0";
  struct Var {
    std::string_view name;
    int code;
    std::string value;
    bool seen = false;
    const UnitSetting* unit = nullptr;  ///< compared as a number: "     4" is 4
    bool add_if_missing = true;
  };
  std::vector<Var> vars = {{names::kVarRelease, 1, std::string(names::kCurrentRelease)},
                           {names::kVarHandseed, 5, seed},
                           {names::kVarClayer, 8, clayer},
                           {names::kVarPlotStyleMode, 290, mode}};
  // A unit a file leaves out reads as its default, so only another value is added.
  const db::DrawingUnits defaults;
  for (const UnitSetting& u : unit_settings())
    vars.push_back({u.name, 70, std::to_string(store_.contents().units.*u.field), false, &u,
                    store_.contents().units.*u.field != defaults.*u.field});
  bool changed = false;
  Var* current = nullptr;
  for (OutTag& t : tags) {
    if (t.code == 9) {
      current = nullptr;
      for (Var& v : vars)
        if (t.value == v.name) current = &v;
      continue;
    }
    if (current && t.code == current->code && !current->seen) {
      current->seen = true;
      bool same = current->unit ? same_unit(*current->unit, t.value, current->value) : t.value == current->value;
      if (!same) {
        t.value = current->value;
        changed = true;
      }
    }
  }
  std::vector<OutTag> extra;
  for (Var& v : vars)
    if (!v.seen && v.add_if_missing) {
      extra.push_back({9, v.name});
      extra.push_back({v.code, v.value});
      changed = true;
    }
  if (!changed) {
    out_.raw(raw);
    return;
  }
  // The section's last pair is its ENDSEC.
  if (!tags.empty() && tags.back().code == 0) tags.insert(tags.end() - 1, extra.begin(), extra.end());
  edit.write(out_);
}

void Writer::tables() {
  section_start("TABLES");
  for (const BmDbSymbolTable* table : store_.contents().tables) {
    object(table);
    for (const BmDbSymbolTableRecord* r : Access::records(*table)) object(r);
    out_.tag(0, "ENDTAB");
  }
  out_.tag(0, "ENDSEC");
}

void Writer::blocks() {
  section_start("BLOCKS");
  for (const BmDbBlockTableRecord* block : store_.contents().blocks) {
    if (block->isErased()) continue;
    const BmDbBlockTableRecord& b = *block;
    if (Access::begin(b)) object(Access::begin(b));
    if (!store_.entities_in_entities_section(block)) {
      if (store_.contents().unloaded) kept(store_.contents().unloaded->leading(block));
      entity_list(Access::entities(b));
    }
    if (Access::end(b)) object(Access::end(b));
  }
  out_.tag(0, "ENDSEC");
}

void Writer::entities() {
  section_start("ENTITIES");
  if (store_.contents().unloaded) kept(store_.contents().unloaded->leading(nullptr));
  entity_list(store_.contents().entities);
  out_.tag(0, "ENDSEC");
}

void Writer::objects() {
  section_start("OBJECTS");
  for (const BmDbObject* o : store_.contents().objects) object(o);
  out_.tag(0, "ENDSEC");
}

void Writer::run() {
  for (const db::Section& s : store_.contents().sections) {
    switch (s.kind) {
      case db::SectionKind::kHeader: header(s.raw); break;
      case db::SectionKind::kTables: tables(); break;
      case db::SectionKind::kBlocks: blocks(); break;
      case db::SectionKind::kEntities: entities(); break;
      case db::SectionKind::kObjects: objects(); break;
      case db::SectionKind::kClasses:
      case db::SectionKind::kRaw: out_.raw(s.raw); break;
    }
  }
  out_.tag(0, "EOF");
}

}  // namespace

void prepare_for_write(db::Store& store) {
  store.mark_changed();
  // Implied records that were changed become records of the file.
  // They are taken in name order, so that the same drawing always saves the same.
  std::vector<BmDbSymbolTableRecord*> changed;
  for (BmDbObject* o : store.implied_records())
    if (Access::changed(*o) != 0 && !o->isErased())
      changed.push_back(static_cast<BmDbSymbolTableRecord*>(o));
  std::sort(changed.begin(), changed.end(),
            [](const BmDbSymbolTableRecord* a, const BmDbSymbolTableRecord* b) { return a->name() < b->name(); });
  for (BmDbSymbolTableRecord* o : changed) store.materialize(o);
  if (store.contents().layer_table) {
    std::uint64_t normal = 0;
    for (BmDbSymbolTableRecord* r : Access::records(*store.contents().layer_table)) {
      auto& layer = static_cast<BmDbLayerTableRecord&>(*r);
      // A layer only entities imply is not written, and stays unchanged: saving changes no drawing.
      if (store.implied(r)) continue;
      if (Access::plot_style(layer) != 0 && store.find(Access::plot_style(layer))) continue;
      if (normal == 0) normal = store.plot_style_handle(names::kDefaultPlotStyle, true);
      if (normal == 0) break;
      Access::plot_style(layer) = normal;
      Access::changed(layer) |= Access::kLayerPlotStyle;
    }
    for (BmDbSymbolTableRecord* r : Access::records(*store.contents().layer_table)) {
      auto& layer = static_cast<BmDbLayerTableRecord&>(*r);
      if (!layer.isErased() && Access::transparency(layer).isByAlpha())
        store.use_app(text::folded(names::kTransparencyApp));
    }
  }
  if (store.contents().regapp_table) {
    std::vector<std::wstring> apps(store.xdata_apps().begin(), store.xdata_apps().end());
    std::sort(apps.begin(), apps.end());
    for (const std::wstring& app : apps) {
      if (store.lookup(store.contents().regapp_table, app)) continue;
      auto* record = new BmDbRegAppTableRecord;
      // The folded name is upper case, as application names conventionally
      // are; the applications of the format keep their own spelling.
      Access::name(*record) = app;
      for (std::wstring_view known : {names::kTransparencyApp, names::kLayerDescriptionApp})
        if (app == text::folded(known)) Access::name(*record) = known;
      store.add_new_record(store.contents().regapp_table, record);
    }
  }
}

void write(const db::Store& store, ByteSink& sink) {
  Writer writer(store, sink);
  writer.run();
}

}  // namespace brimlo::dxf
