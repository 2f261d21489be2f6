// db_fixture.h - small drawings for the database tests: the default drawing
// with extra tables, blocks and entities spliced in, written to a temporary
// folder and read back; and an RAII opener.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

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

}  // namespace fixture
