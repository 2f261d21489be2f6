// db_fixture.h - small drawings for the database tests: the default drawing
// with extra tables, blocks and entities spliced in (built from the record and
// entity builders below), written to a temporary folder and read back; an RAII
// opener and the open-and-close sequences the tests share.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "dxf/default_drawing.h"
#include "support/text.h"

namespace fixture {

/// DXF pairs from compact lines "code value" ("3" alone is an empty value).
inline std::string pairs(std::string_view compact) {
  std::string out;
  std::istringstream in{std::string(compact)};
  std::string line;
  while (std::getline(in, line)) {
    std::size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) continue;
    std::size_t sp = line.find(' ', b);
    std::string code = line.substr(b, sp == std::string::npos ? std::string::npos : sp - b);
    std::string value = sp == std::string::npos ? "" : line.substr(sp + 1);
    out += std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code + "\n" + value + "\n";
  }
  return out;
}

/// Additions to the default drawing, in compact form. Handles from 100 up are free.
struct Extra {
  std::string layers = {}, linetypes = {}, styles = {}, appids = {}, block_records = {}, blocks = {}, entities = {};
};

inline void insert_before(std::string& text, std::string_view after, std::string_view before, const std::string& what) {
  std::size_t at = text.find(after);
  ASSERT_NE(at, std::string::npos) << after;
  at = text.find(before, at + after.size());
  ASSERT_NE(at, std::string::npos) << before;
  text.insert(at, what);
}

/// The default drawing with the extras; the header's $CLAYER and $CELTYPE can be replaced.
inline std::string drawing(const Extra& e, std::string_view celtype = "ByLayer") {
  std::string text = brimlo::dxf::default_drawing_text();
  auto table = [&](std::string_view name, const std::string& what) {
    if (!what.empty()) insert_before(text, "  0\nTABLE\n  2\n" + std::string(name) + "\n", "  0\nENDTAB\n", pairs(what));
  };
  table("LAYER", e.layers);
  table("LTYPE", e.linetypes);
  table("STYLE", e.styles);
  table("APPID", e.appids);
  table("BLOCK_RECORD", e.block_records);
  if (!e.blocks.empty()) insert_before(text, "  2\nBLOCKS\n", "  0\nENDSEC\n", pairs(e.blocks));
  if (!e.entities.empty()) insert_before(text, "  2\nENTITIES\n", "  0\nENDSEC\n", pairs(e.entities));
  std::string ltype = "$CELTYPE\n  6\nByLayer\n";
  text.replace(text.find(ltype), ltype.size(), "$CELTYPE\n  6\n" + std::string(celtype) + "\n");
  return text;
}

// Builders of compact text for Extra. Records are owned by the default
// drawing's tables; entities name their owner: kModel, kPaper or a block record.

inline constexpr std::string_view kModel = "17", kPaper = "1B";

namespace detail {
inline std::string lines(std::string_view compact) {
  std::string out(compact);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}
/// A real as files write it: "1.0", not "1".
inline std::string number(double v) {
  std::ostringstream out;
  out << v;
  std::string s = out.str();
  return s.find_first_of(".e") == std::string::npos ? s + ".0" : s;
}
/// The text subclass of TEXT, ATTRIB and ATTDEF, at the origin and 1.0 high.
inline std::string text_body(std::string_view value, std::string_view style) {
  std::string out = "100 AcDbText\n10 0.0\n20 0.0\n30 0.0\n40 1.0\n1 " + std::string(value) + "\n";
  if (!style.empty()) out += "7 " + std::string(style) + "\n";
  return out;
}
}  // namespace detail

/// The handle n further on.
inline std::string handle_after(std::string_view handle, int n) {
  std::ostringstream out;
  out << std::uppercase << std::hex << std::stoul(std::string(handle), nullptr, 16) + n;
  return out.str();
}

/// A table record of `type`: its handle, owner (left out when empty, as files
/// before R2000 have it), subclass markers and name, then `body`.
inline std::string table_record(std::string_view type, std::string_view handle, std::string_view owner,
                                std::string_view name, std::string_view body) {
  const std::string t(type);
  const std::string marker = t == "LAYER"   ? "AcDbLayerTableRecord"
                             : t == "LTYPE" ? "AcDbLinetypeTableRecord"
                             : t == "STYLE" ? "AcDbTextStyleTableRecord"
                             : t == "APPID" ? "AcDbRegAppTableRecord"
                                            : "AcDbBlockTableRecord";
  std::string out = "0 " + t + "\n5 " + std::string(handle) + "\n";
  if (!owner.empty()) out += "330 " + std::string(owner) + "\n";
  return out + "100 AcDbSymbolTableRecord\n100 " + marker + "\n2 " + std::string(name) + "\n" + detail::lines(body);
}

struct Layer {
  int flags = 0, color = 7;
  std::string linetype = "Continuous";
  std::string extra = {};  // pairs after the linetype
};
inline std::string layer_record(std::string_view handle, std::string_view name, const Layer& l = {}) {
  return table_record("LAYER", handle, "1", name,
                      "70 " + std::to_string(l.flags) + "\n62 " + std::to_string(l.color) + "\n6 " + l.linetype + "\n" +
                          detail::lines(l.extra));
}

/// One dash of a linetype: negative for a gap; with text in the style of handle `style`.
struct Dash {
  double length;
  std::string style = {}, text = {};
};
/// A linetype's pattern: the pairs from 72 on.
inline std::string linetype_pattern(const std::vector<Dash>& dashes) {
  double total = 0;
  std::string each;
  for (const Dash& d : dashes) {
    total += std::fabs(d.length);
    each += "49 " + detail::number(d.length) + "\n";
    if (d.text.empty()) each += "74 0\n";
    else each += "74 2\n75 0\n340 " + d.style + "\n46 0.1\n50 0.0\n44 0.0\n45 0.0\n9 " + d.text + "\n";
  }
  return "72 65\n73 " + std::to_string(dashes.size()) + "\n40 " + detail::number(total) + "\n" + each;
}

struct Linetype {
  int flags = 0;
  std::string description = {};
  std::vector<Dash> dashes = {};
  std::string extra = {};  // pairs after the dashes
};
inline std::string linetype_record(std::string_view handle, std::string_view name, const Linetype& l = {}) {
  return table_record("LTYPE", handle, "2", name,
                      "70 " + std::to_string(l.flags) + "\n3 " + l.description + "\n" + linetype_pattern(l.dashes) +
                          detail::lines(l.extra));
}

inline std::string style_record(std::string_view handle, std::string_view name, int flags = 0,
                                std::string_view font = "txt") {
  return table_record("STYLE", handle, "5", name,
                      "70 " + std::to_string(flags) + "\n40 0.0\n41 1.0\n50 0.0\n71 0\n42 2.5\n3 " + std::string(font) +
                          "\n4\n");
}

inline std::string appid_record(std::string_view handle, std::string_view name) {
  return table_record("APPID", handle, "3", name, "70 0");
}

inline std::string block_record(std::string_view handle, std::string_view name) {
  return table_record("BLOCK_RECORD", handle, "9", name, "70 0");
}

/// A block definition of the block record `record`: BLOCK (handle `begin`), the
/// contents, ENDBLK (handle `end`).
struct Block {
  std::string record, begin, end, name;
  int flags = 0;
};
inline std::string block(const Block& b, std::string_view contents = {}) {
  return "0 BLOCK\n5 " + b.begin + "\n330 " + b.record + "\n100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 " + b.name +
         "\n70 " + std::to_string(b.flags) + "\n10 0.0\n20 0.0\n30 0.0\n3 " + b.name + "\n1\n" +
         detail::lines(contents) + "0 ENDBLK\n5 " + b.end + "\n330 " + b.record +
         "\n100 AcDbEntity\n8 0\n100 AcDbBlockEnd\n";
}

/// An entity's opening: type, handle, owner and its entity subclass (layer, then `extra`).
inline std::string entity(std::string_view type, std::string_view handle, std::string_view owner,
                          std::string_view layer = "0", std::string_view extra = {}) {
  return "0 " + std::string(type) + "\n5 " + std::string(handle) + "\n330 " + std::string(owner) +
         "\n100 AcDbEntity\n8 " + std::string(layer) + "\n" + detail::lines(extra);
}

/// A LINE from (0,0,0) to (1,0,0).
inline std::string line(std::string_view handle, std::string_view owner, std::string_view layer = "0",
                        std::string_view extra = {}) {
  return entity("LINE", handle, owner, layer, extra) +
         "100 AcDbLine\n10 0.0\n20 0.0\n30 0.0\n11 1.0\n21 0.0\n31 0.0\n";
}

inline std::string text(std::string_view handle, std::string_view owner, std::string_view value,
                        std::string_view style = {}, std::string_view extra = {}) {
  return entity("TEXT", handle, owner, "0", extra) + detail::text_body(value, style) + "100 AcDbText\n";
}

inline std::string attdef(std::string_view handle, std::string_view owner, std::string_view tag,
                          std::string_view prompt, std::string_view value, std::string_view style = {}) {
  return entity("ATTDEF", handle, owner) + detail::text_body(value, style) + "100 AcDbAttributeDefinition\n3 " +
         std::string(prompt) + "\n2 " + std::string(tag) + "\n70 0\n";
}

struct Attribute {
  std::string tag, value, layer = "0";
  std::string extra = {};  // entity pairs after the layer
};
/// An INSERT of `block` with its attributes and their SEQEND; handles count up from `handle`.
inline std::string insert(std::string_view handle, std::string_view owner, std::string_view block,
                          const std::vector<Attribute>& attributes) {
  std::string out = entity("INSERT", handle, owner) + "100 AcDbBlockReference\n66 1\n2 " + std::string(block) +
                    "\n10 0.0\n20 0.0\n30 0.0\n";
  int n = 0;
  for (const Attribute& a : attributes)
    out += entity("ATTRIB", handle_after(handle, ++n), handle, a.layer, a.extra) + detail::text_body(a.value, {}) +
           "100 AcDbAttribute\n2 " + a.tag + "\n70 0\n";
  return out + entity("SEQEND", handle_after(handle, n + 1), handle);
}

/// An old-style 2D polyline with a vertex on each layer given, at (i,i,0), and
/// its SEQEND; handles count up from `handle`.
inline std::string polyline(std::string_view handle, std::string_view owner,
                            const std::vector<std::string>& vertex_layers) {
  std::string out = entity("POLYLINE", handle, owner) + "100 AcDb2dPolyline\n66 1\n10 0.0\n20 0.0\n30 0.0\n70 0\n";
  int n = 0;
  for (const std::string& layer : vertex_layers) {
    std::string at = std::to_string(n) + ".0";
    out += entity("VERTEX", handle_after(handle, ++n), handle, layer) + "100 AcDbVertex\n100 AcDb2dVertex\n10 " + at +
           "\n20 " + at + "\n30 0.0\n";
  }
  return out + entity("SEQEND", handle_after(handle, n + 1), handle);
}

/// A folder of its own under the test temp folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = testing::TempDir() + "brimlo_db_XXXXXX";
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::wstring file(const std::string& name) const { return (path_ / name).wstring(); }
  std::string text(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

/// Reads DXF text into a new database (asserting success).
inline std::unique_ptr<BmDbDatabase> read(const TempDir& dir, const std::string& dxf, const std::string& name = "in.dxf") {
  dir.write(name, dxf);
  auto db = std::make_unique<BmDbDatabase>(false);
  Brim::ErrorStatus s = db->readDwgFile(dir.file(name).c_str());
  EXPECT_EQ(s, Brim::eOk) << brimlo::text::narrow(db->lastReadError());
  return db;
}

/// Saves the database and reads the file into a new one.
inline std::unique_ptr<BmDbDatabase> reread(BmDbDatabase& db, const TempDir& dir, const std::string& name = "out.dxf") {
  EXPECT_EQ(db.saveAs(dir.file(name).c_str()), Brim::eOk);
  auto again = std::make_unique<BmDbDatabase>(false);
  Brim::ErrorStatus s = again->readDwgFile(dir.file(name).c_str());
  EXPECT_EQ(s, Brim::eOk) << brimlo::text::narrow(again->lastReadError());
  return again;
}

/// An object opened for the scope; closed at its end.
template <class T>
class Open {
 public:
  Open(BmDbObjectId id, BmDb::OpenMode mode, bool openErased = false)
      : status(bmdbOpenObject(ptr, id, mode, openErased)) {}
  ~Open() {
    if (ptr) ptr->close();
  }
  Open(const Open&) = delete;
  Open& operator=(const Open&) = delete;
  T* operator->() const { return ptr; }
  T& operator*() const { return *ptr; }
  explicit operator bool() const { return ptr != nullptr; }

  T* ptr = nullptr;
  Brim::ErrorStatus status;
};

/// The id of a record by name in the table of tableId (null when absent).
inline BmDbObjectId record(BmDbObjectId tableId, const wchar_t* name, bool getErased = false) {
  Open<BmDbSymbolTable> table(tableId, BmDb::kForRead);
  BmDbObjectId id;
  if (table) table->getIdAt(name, id, getErased);
  return id;
}

/// Adds a record of class R named name to the table (closed again).
template <class R>
inline BmDbObjectId add(BmDbObjectId tableId, const wchar_t* name) {
  Open<BmDbSymbolTable> table(tableId, BmDb::kForWrite);
  EXPECT_EQ(table.status, Brim::eOk);
  if (!table) return {};
  auto* r = new R;
  EXPECT_EQ(r->setName(name), Brim::eOk);
  BmDbObjectId id;
  Brim::ErrorStatus s = table->add(id, r);
  EXPECT_EQ(s, Brim::eOk);
  if (s != Brim::eOk) {
    delete r;
    return {};
  }
  r->close();
  return id;
}

/// The ids of a block's entities, in order (erased skipped).
inline std::vector<BmDbObjectId> entities(BmDbObjectId blockId) {
  std::vector<BmDbObjectId> ids;
  Open<BmDbBlockTableRecord> block(blockId, BmDb::kForRead);
  if (!block) return ids;
  BmDbBlockTableRecordIterator* it = nullptr;
  block->newIterator(it);
  for (; !it->done(); it->step()) {
    BmDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  return ids;
}

/// A test with a drawing of its own in a folder of its own.
class DrawingTest : public testing::Test {
 protected:
  /// Reads the default drawing with the extras; its model-space entities.
  std::vector<BmDbObjectId> read_drawing(const Extra& e, std::string_view celtype = "ByLayer") {
    db_ = read(dir_, drawing(e, celtype));
    return entities(db_->modelSpaceId());
  }
  TempDir dir_;
  std::unique_ptr<BmDbDatabase> db_;
};

/// The paper-space block of the drawing.
inline BmDbObjectId paper_space(BmDbDatabase& db) { return record(db.blockTableId(), L"*Paper_Space"); }

/// Erases the object (un-erases it when erasing is false) in an opening of its own.
inline Brim::ErrorStatus erase(BmDbObjectId id, bool erasing = true) {
  Open<BmDbObject> o(id, BmDb::kForWrite, !erasing);
  return o ? o->erase(erasing) : o.status;
}

/// The ids of a block reference's attributes, in order (erased skipped).
inline std::vector<BmDbObjectId> attributes(BmDbObjectId insertId) {
  std::vector<BmDbObjectId> ids;
  Open<BmDbBlockReference> insert(insertId, BmDb::kForRead);
  if (!insert) return ids;
  BmDbObjectIterator* it = insert->attributeIterator();
  for (; !it->done(); it->step()) ids.push_back(it->objectId());
  delete it;
  return ids;
}

/// The id of the SEQEND of a polyline (T = BmDbPolylineBase) or block reference.
template <class T>
inline BmDbObjectId sequence_end(BmDbObjectId ownerId) {
  Open<T> owner(ownerId, BmDb::kForRead);
  BmDbSequenceEnd* end = nullptr;
  EXPECT_EQ(owner ? owner->openSequenceEnd(end, BmDb::kForRead) : owner.status, Brim::eOk);
  if (!end) return {};
  BmDbObjectId id = end->objectId();
  end->close();
  return id;
}

/// A row of a table of attempts on an object opened for write.
template <class T>
struct Attempt {
  const char* what;
  std::function<Brim::ErrorStatus(T&)> apply;
  Brim::ErrorStatus expected;
};

}  // namespace fixture
