// object_fields.cpp - which class models each DXF type, and reading the
// modelled fields of an object from its tags.
#include "dxf/object_fields.h"

#include <charconv>
#include <cstdlib>

#include "db/access.h"
#include "db/store.h"
#include "dxf/names.h"
#include "support/text.h"

namespace brimlo::dxf {

using db::Access;

bool parse_handle(std::string_view text, std::uint64_t& handle) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  if (text.empty() || text.size() > 16) return false;
  auto res = std::from_chars(text.data(), text.data() + text.size(), handle, 16);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

std::string format_handle(std::uint64_t handle) {
  char buf[20];
  auto res = std::to_chars(buf, buf + sizeof buf, handle, 16);
  std::string out(buf, res.ptr);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

namespace {

bool parse_int(std::string_view text, long& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

int tag_int(const std::vector<RawTag>& tags, int code, int fallback) {
  for (const RawTag& t : tags) {
    if (t.code == code) {
      long v = 0;
      return parse_int(t.value, v) ? static_cast<int>(v) : fallback;
    }
    if (t.code == 1001) break;
  }
  return fallback;
}

/// Walks the tags of an object outside application groups (102) and before
/// its extended data, telling the subclass (100) each tag belongs to.
template <class Visit>
bool walk(const std::vector<RawTag>& tags, Visit visit) {
  std::string_view subclass;
  bool in_group = false;
  for (const RawTag& t : tags) {
    if (t.code == 1001) break;
    if (t.code == 102) {
      in_group = !t.value.empty() && t.value.front() == '{';
      continue;
    }
    if (in_group) continue;
    if (t.code == 100) {
      subclass = t.value;
      continue;
    }
    if (!visit(subclass, t)) return false;
  }
  return true;
}

struct Fail {
  std::string& reason;
  bool operator()(std::string why) {
    reason = std::move(why);
    return false;
  }
};

bool load_entity_common(BmDbEntity& e, std::string_view subclass, const RawTag& t, db::Store& store, Pending& pending,
                        bool& ok) {
  // Common properties sit in the entity subclass, or before any subclass in files without them.
  if (!subclass.empty() && subclass != names::kSubclassEntity) return false;
  long v = 0;
  switch (t.code) {
    case 8: {
      std::wstring name = text::widen(t.value);
      BmDbSymbolTableRecord* layer = store.layer_table ? store.lookup(store.layer_table, name) : nullptr;
      if (layer) Access::layer(e) = static_cast<BmDbLayerTableRecord*>(layer);
      else pending.layer_names.emplace_back(&e, std::move(name));
      return true;
    }
    case 6: {
      std::wstring name = text::widen(t.value);
      if (auto* lt = store.linetype_named(name)) Access::linetype(e) = lt;
      else if (!text::equal_ignoring_case(name, L"BYLAYER")) pending.linetype_names.emplace_back(&e, std::move(name));
      return true;
    }
    case 62:
      ok = parse_int(t.value, v);
      Access::color_index(e) = static_cast<std::int16_t>(v);
      return true;
    case 420:
      ok = parse_int(t.value, v);
      Access::true_color(e) = (static_cast<std::uint32_t>(v) & 0xFFFFFFu) | 0x1000000u;
      return true;
    case 430:
      Access::color_name(e) = store.intern(text::widen(t.value));
      return true;
    case 440:
      ok = parse_int(t.value, v);
      Access::transparency(e).serializeIn(static_cast<std::uint32_t>(v));
      return true;
    case 370:
      ok = parse_int(t.value, v);
      Access::line_weight(e) = static_cast<BmDb::LineWeight>(v);
      return true;
    default:
      return false;
  }
}

bool load_layer(BmDbLayerTableRecord& r, const std::vector<RawTag>& tags, db::Store&, Pending& pending,
                std::string& reason) {
  Fail fail{reason};
  bool has_true_color = false;
  std::uint32_t rgb = 0;
  std::wstring color_name;
  int index = 7;
  bool ok = walk(tags, [&](std::string_view, const RawTag& t) {
    long v = 0;
    switch (t.code) {
      case 62:
        if (!parse_int(t.value, v)) return fail("malformed layer colour");
        Access::off(r) = v < 0;
        index = static_cast<int>(v < 0 ? -v : v);
        break;
      case 420:
        if (!parse_int(t.value, v)) return fail("malformed layer true colour");
        has_true_color = true;
        rgb = static_cast<std::uint32_t>(v) & 0xFFFFFFu;
        break;
      case 430: color_name = text::widen(t.value); break;
      case 6: pending.layer_linetypes.emplace_back(&r, text::widen(t.value)); break;
      case 290: Access::plottable(r) = t.value.find('0') == std::string_view::npos; break;
      case 370:
        if (!parse_int(t.value, v)) return fail("malformed layer line weight");
        Access::line_weight(r) = static_cast<BmDb::LineWeight>(v);
        break;
      case 390:
        if (!parse_handle(t.value, Access::plot_style(r))) return fail("malformed plot-style handle");
        break;
      default: break;
    }
    return true;
  });
  if (!ok) return false;
  BmCmColor color;
  if (index >= 1 && index <= 255) color.setColorIndex(static_cast<std::int16_t>(index));
  else color.setColorIndex(7);
  if (has_true_color) {
    color.setRGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
    auto sep = color_name.find(L'$');
    if (sep != std::wstring::npos)
      color.setNames(color_name.substr(sep + 1).c_str(), color_name.substr(0, sep).c_str());
  }
  Access::color(r) = color;
  // Layer transparency travels as extended data of its own application.
  bool in_app = false;
  for (const RawTag& t : tags) {
    if (t.code == 1001) in_app = t.value == names::kTransparencyAppUtf8;
    else if (in_app && t.code == 1071) {
      long v = 0;
      if (!parse_int(t.value, v)) return fail("malformed layer transparency");
      Access::transparency(r).serializeIn(static_cast<std::uint32_t>(v));
      in_app = false;
    }
  }
  return true;
}

bool load_record_name(BmDbSymbolTableRecord& r, const std::vector<RawTag>& tags, bool read_flags) {
  for (const RawTag& t : tags) {
    if (t.code == 1001) break;
    if (t.code == 2 && Access::name(r).empty()) Access::name(r) = text::widen(t.value);
  }
  if (read_flags) Access::flags(r) = static_cast<std::int16_t>(tag_int(tags, 70, 0));
  return true;
}

}  // namespace

BmDbSymbolTable* create_table(std::string_view name) {
  if (name == "LAYER") return new BmDbLayerTable;
  if (name == "LTYPE") return new BmDbLinetypeTable;
  if (name == "STYLE") return new BmDbTextStyleTable;
  if (name == "APPID") return new BmDbRegAppTable;
  if (name == "BLOCK_RECORD") return new BmDbBlockTable;
  if (name == "VPORT") return new BmDbViewportTable;
  if (name == "VIEW") return new BmDbViewTable;
  if (name == "UCS") return new BmDbUCSTable;
  if (name == "DIMSTYLE") return new BmDbDimStyleTable;
  return new BmDbSymbolTable;
}

BmDbObject* create_object(std::string_view type, const std::vector<RawTag>& tags) {
  if (type == "LAYER") return new BmDbLayerTableRecord;
  if (type == "LTYPE") return new BmDbLinetypeTableRecord;
  if (type == "STYLE") return new BmDbTextStyleTableRecord;
  if (type == "APPID") return new BmDbRegAppTableRecord;
  if (type == "BLOCK_RECORD") return new BmDbBlockTableRecord;
  if (type == "VPORT") return new BmDbViewportTableRecord;
  if (type == "VIEW") return new BmDbViewTableRecord;
  if (type == "UCS") return new BmDbUCSTableRecord;
  if (type == "DIMSTYLE") return new BmDbDimStyleTableRecord;
  if (type == "BLOCK") return new BmDbBlockBegin;
  if (type == "ENDBLK") return new BmDbBlockEnd;
  if (type == "SEQEND") return new BmDbSequenceEnd;
  if (type == "TEXT") return new BmDbText;
  if (type == "ATTRIB") return new BmDbAttribute;
  if (type == "ATTDEF") return new BmDbAttributeDefinition;
  if (type == "INSERT") {
    bool array = tag_int(tags, 70, 1) > 1 || tag_int(tags, 71, 1) > 1;
    return array ? new BmDbMInsertBlock : new BmDbBlockReference;
  }
  if (type == "POLYLINE") {
    int flags = tag_int(tags, 70, 0);
    if (flags & 64) return new BmDbPolyFaceMesh;
    if (flags & 16) return new BmDbPolygonMesh;
    if (flags & 8) return new BmDb3dPolyline;
    return new BmDb2dPolyline;
  }
  if (type == "VERTEX") {
    int flags = tag_int(tags, 70, 0);
    if ((flags & 128) && (flags & 64)) return new BmDbPolyFaceMeshVertex;
    if (flags & 128) return new BmDbFaceRecord;
    if (flags & 64) return new BmDbPolygonMeshVertex;
    if (flags & 32) return new BmDb3dPolylineVertex;
    return new BmDb2dVertex;
  }
  if (type == "VIEWPORT") return new BmDbViewport;
  if (type == "DICTIONARY") return new BmDbDictionary;
  if (type == "ACDBDICTIONARYWDFLT") return new BmDbDictionaryWithDefault;
  if (type == "LAYOUT") return new BmDbLayout;
  if (type == "ACDBPLACEHOLDER") return new BmDbPlaceHolder;
  // Anything else with an entity subclass or common entity codes is an entity.
  for (const RawTag& t : tags) {
    if (t.code == 100) return t.value == names::kSubclassEntity ? static_cast<BmDbObject*>(new BmDbEntity) : new BmDbObject;
    if (t.code == 8) return new BmDbEntity;
  }
  return new BmDbObject;
}

bool read_identity(std::string_view type, const std::vector<RawTag>& tags, std::uint64_t& handle, std::uint64_t& owner) {
  handle = 0;
  owner = 0;
  int handle_code = type == "DIMSTYLE" ? 105 : 5;
  bool in_group = false;
  for (const RawTag& t : tags) {
    if (t.code == 100 || t.code == 1001) break;
    if (t.code == 102) {
      in_group = !t.value.empty() && t.value.front() == '{';
      continue;
    }
    if (in_group) continue;
    if (t.code == handle_code && handle == 0) {
      if (!parse_handle(t.value, handle)) return false;
    } else if (t.code == 330 && owner == 0) {
      if (!parse_handle(t.value, owner)) return false;
    }
  }
  return true;
}

bool load_fields(BmDbObject& object, const std::vector<RawTag>& tags, db::Store& store, Pending& pending,
                 std::string& reason) {
  Fail fail{reason};
  if (auto* layer = BmDbLayerTableRecord::cast(&object)) {
    load_record_name(*layer, tags, true);
    return load_layer(*layer, tags, store, pending, reason);
  }
  if (auto* block = BmDbBlockTableRecord::cast(&object)) {
    load_record_name(*block, tags, false);
    return walk(tags, [&](std::string_view subclass, const RawTag& t) {
      if (t.code == 340 && subclass == names::kSubclassBlockRecord && !parse_handle(t.value, Access::layout(*block)))
        return fail("malformed layout handle of a block record");
      return true;
    });
  }
  if (auto* linetype = BmDbLinetypeTableRecord::cast(&object)) {
    load_record_name(*linetype, tags, true);
    return walk(tags, [&](std::string_view, const RawTag& t) {
      if (t.code == 3) Access::comments(*linetype) = text::widen(t.value);
      else if (t.code == 73) {
        long v = 0;
        if (!parse_int(t.value, v)) return fail("malformed dash count");
        Access::num_dashes(*linetype) = static_cast<int>(v);
      } else if (t.code == 340) {
        std::uint64_t h = 0;
        if (!parse_handle(t.value, h)) return fail("malformed text-style handle of a linetype");
        Access::styles(*linetype).push_back(h);
      }
      return true;
    });
  }
  if (auto* record = BmDbSymbolTableRecord::cast(&object)) return load_record_name(*record, tags, true);
  if (auto* entity = BmDbEntity::cast(&object)) {
    bool ok = true;
    auto* insert = BmDbBlockReference::cast(entity);
    auto* viewport = BmDbViewport::cast(entity);
    auto* begin = BmDbBlockBegin::cast(entity);
    bool walked = walk(tags, [&](std::string_view subclass, const RawTag& t) {
      if (load_entity_common(*entity, subclass, t, store, pending, ok)) return ok || fail("malformed entity colour, transparency or line weight");
      if (insert && t.code == 2) pending.block_names.emplace_back(insert, text::widen(t.value));
      else if (begin && t.code == 2) pending.block_begin_name = text::widen(t.value);
      else if (begin && t.code == 70) {
        long v = 0;
        if (!parse_int(t.value, v)) return fail("malformed block flags");
        Access::block_flags(*begin) = static_cast<std::int16_t>(v);
      } else if (viewport && (subclass.empty() || subclass == names::kSubclassViewport)) {
        long v = 0;
        if (t.code == 69) {
          if (!parse_int(t.value, v)) return fail("malformed viewport number");
          Access::number(*viewport) = static_cast<int>(v);
        } else if (t.code == 331) {
          std::uint64_t h = 0;
          if (!parse_handle(t.value, h)) return fail("malformed frozen-layer handle");
          Access::frozen(*viewport).push_back(h);
        }
      }
      return true;
    });
    return walked;
  }
  if (auto* dict = BmDbDictionary::cast(&object)) {
    std::wstring name;
    return walk(tags, [&](std::string_view subclass, const RawTag& t) {
      if (subclass != names::kSubclassDictionary) return true;
      if (t.code == 3) name = text::widen(t.value);
      else if (t.code == 350 || t.code == 360) {
        std::uint64_t h = 0;
        if (!parse_handle(t.value, h)) return fail("malformed dictionary entry");
        Access::entries(*dict).push_back({std::move(name), h, t.code});
        name.clear();
      }
      return true;
    });
  }
  if (auto* layout = BmDbLayout::cast(&object)) {
    return walk(tags, [&](std::string_view subclass, const RawTag& t) {
      if (subclass != names::kSubclassLayout) return true;
      long v = 0;
      if (t.code == 1) Access::layout_name(*layout) = text::widen(t.value);
      else if (t.code == 71 && parse_int(t.value, v)) Access::tab_order(*layout) = static_cast<int>(v);
      else if (t.code == 330 && !parse_handle(t.value, Access::layout_block(*layout))) return fail("malformed layout block");
      return true;
    });
  }
  return true;
}

}  // namespace brimlo::dxf
