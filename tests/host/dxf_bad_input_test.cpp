// Bad drawing files: each read fails with its own status and leaves the
// database as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "brimlo/brimlo_db.h"

namespace fs = std::filesystem;

namespace {

std::wstring wide(const fs::path& p) { return p.wstring(); }

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void spill(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// One pair as the writer lays it out: code right-aligned to three columns.
std::string pair(int code, const std::string& value) {
  std::string c = std::to_string(code);
  return std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n" + value + "\n";
}

std::size_t must_find(const std::string& text, const std::string& what, std::size_t from = 0) {
  std::size_t at = text.find(what, from);
  if (at == std::string::npos) ADD_FAILURE() << "fixture lacks " << what;
  return at == std::string::npos ? 0 : at;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = must_find(text, from);
  return text.replace(at, from.size(), to);
}

// Inserts before the first `before` that follows `after`.
std::string inserted(std::string text, const std::string& after, const std::string& before, const std::string& what) {
  return text.insert(must_find(text, before, must_find(text, after)), what);
}

std::size_t line_of(const std::string& text, std::size_t offset) {
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

std::string block_record(const std::string& handle, const std::string& name) {
  return pair(0, "BLOCK_RECORD") + pair(5, handle) + pair(330, "9") + pair(100, "AcDbSymbolTableRecord") +
         pair(100, "AcDbBlockTableRecord") + pair(2, name);
}

std::string entity_head(const std::string& type, const std::string& handle, const std::string& owner) {
  return pair(0, type) + pair(5, handle) + pair(330, owner) + pair(100, "AcDbEntity") + pair(8, "0");
}

std::string insert(const std::string& handle, const std::string& owner, const std::string& block) {
  return entity_head("INSERT", handle, owner) + pair(100, "AcDbBlockReference") + pair(2, block) +
         pair(10, "0.0") + pair(20, "0.0") + pair(30, "0.0");
}

// A block whose record has handle `h`0, with its begin, body and end after it.
std::string block(const std::string& h, const std::string& name, const std::string& body) {
  return entity_head("BLOCK", h + "1", h + "0") + pair(100, "AcDbBlockBegin") + pair(2, name) + pair(70, "0") +
         pair(10, "0.0") + pair(20, "0.0") + pair(30, "0.0") + pair(3, name) + pair(1, "") + body +
         entity_head("ENDBLK", h + "2", h + "0") + pair(100, "AcDbBlockEnd");
}

// Adds blocks B (record 50) and C (record 60); B inserts `b_inserts`, C inserts `c_inserts` (none when empty).
std::string with_blocks(const std::string& text, const std::string& b_inserts, const std::string& c_inserts) {
  std::string t = inserted(text, pair(2, "BLOCK_RECORD"), pair(0, "ENDTAB"), block_record("50", "B") + block_record("60", "C"));
  std::string b = block("5", "B", b_inserts.empty() ? "" : insert("53", "50", b_inserts));
  std::string c = block("6", "C", c_inserts.empty() ? "" : insert("63", "60", c_inserts));
  return inserted(t, pair(2, "BLOCKS"), pair(0, "ENDSEC"), b + c);
}

std::string in_entities(const std::string& text, const std::string& what) {
  return inserted(text, pair(2, "ENTITIES"), pair(0, "ENDSEC"), what);
}

std::string save_to_string(BmDbDatabase& db, const fs::path& path) {
  EXPECT_EQ(db.saveAs(wide(path).c_str()), Brim::eOk);
  return slurp(path);
}

struct Case {
  const char* name;
  std::function<std::string(const std::string&)> make;  ///< file bytes from the default drawing's text
  Brim::ErrorStatus expected;
  /// Offset in the bytes of the line the error must name; unset when no line is checked.
  std::function<std::size_t(const std::string&)> line_at = nullptr;
};

class DxfBadInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/brimlo_bad_input_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    BmDbDatabase db;
    fresh_default_ = save_to_string(db, dir_ / "default.dxf");
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // Reads the case into an empty and a default database; both must stay as they were.
  static void check(const Case& c) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.make(fresh_default_);
    fs::path path = dir_ / "case.dxf";
    spill(path, bytes);

    BmDbDatabase empty(false);
    BmDbDatabase drawing;
    EXPECT_EQ(empty.readDwgFile(wide(path).c_str()), c.expected);
    EXPECT_EQ(drawing.readDwgFile(wide(path).c_str()), c.expected);
    if (c.expected == Brim::eOk) {
      EXPECT_FALSE(empty.layerTableId().isNull());
      EXPECT_TRUE(empty.lastReadError().empty());
      return;
    }
    EXPECT_TRUE(empty.layerTableId().isNull());
    EXPECT_TRUE(empty.blockTableId().isNull());
    EXPECT_FALSE(drawing.layerZero().isNull());
    EXPECT_TRUE(save_to_string(drawing, dir_ / "after.dxf") == fresh_default_) << "the default drawing changed";

    const std::wstring& error = drawing.lastReadError();
    EXPECT_NE(error.find(brimErrorStatusText(c.expected)), std::wstring::npos) << std::string(error.begin(), error.end());
    if (c.line_at) {
      std::wstring where = L"(line " + std::to_wstring(line_of(bytes, c.line_at(bytes))) + L")";
      EXPECT_NE(error.find(where), std::wstring::npos) << std::string(error.begin(), error.end());
    }
  }

  static inline fs::path dir_;
  static inline std::string fresh_default_;  ///< the default drawing as saved
};

TEST_F(DxfBadInput, EachFaultHasItsStatusAndLeavesTheDatabaseAlone) {
  const std::string layer_zero = pair(0, "LAYER") + pair(5, "27");
  const std::string long_value(70000, 'x');
  const std::string junk = "\x89\x7f\x01\xfe\xff\x80\x1b\n\x02\xc3\x28\x0c\xa0\xa1";
  const Case cases[] = {
      // Sanity of the fixtures below: the drawing and its additions read as they are.
      {"valid default", [](auto& t) { return t; }, Brim::eOk},
      {"valid nested blocks", [](auto& t) { return with_blocks(t, "C", ""); }, Brim::eOk},
      {"valid crlf", [](auto& t) {
         std::string out;
         for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return out;
       }, Brim::eOk},

      {"empty file", [](auto&) { return std::string(); }, Brim::eNotADrawing},
      {"plain text", [](auto&) { return std::string("shopping list\neggs\nflour\n"); }, Brim::eNotADrawing},
      {"binary junk", [&](auto&) { return junk + junk + junk; }, Brim::eNotADrawing},
      // Binary drawings are told apart by their release signature.
      {"binary drawing", [&](auto&) { return "AC1032" + junk; }, Brim::eDwgBinaryNotSupported},
      {"binary drawing of an unknown release", [&](auto&) { return "AC1099" + junk; }, Brim::eUnknownBinaryDrawing},
      // Only the tail of the binary DXF sentinel is looked at.
      {"binary dxf", [&](auto&) { return std::string(8, '?') + "Binary DXF\r\n\x1a" + std::string(1, '\0') + junk; },
       Brim::eBinaryDxf},

      // Cut at a pair boundary inside the TABLES section.
      {"truncated in a section", [](auto& t) { return t.substr(0, must_find(t, pair(0, "ENDTAB"))); },
       Brim::eTruncatedFile, [](auto& t) { return t.rfind('\n', t.size() - 2) + 1; }},
      // The file ends with a code line alone.
      {"odd line count", [](auto& t) { return t.substr(0, t.size() - 4); }, Brim::eOddLineCount,
       [](auto& t) { return t.size() - 4; }},
      {"odd line count in a section", [](auto& t) { return t.substr(0, must_find(t, pair(0, "ENDTAB")) + 4); },
       Brim::eOddLineCount, [](auto& t) { return t.size() - 4; }},
      {"non-numeric group code", [](auto& t) { return replaced(t, pair(70, "6"), " 7x\n6\n"); }, Brim::eBadGroupCode,
       [](auto& t) { return must_find(t, " 7x\n"); }},
      {"group code too large", [](auto& t) { return replaced(t, pair(70, "6"), "1234567\n6\n"); }, Brim::eBadGroupCode,
       [](auto& t) { return must_find(t, "1234567\n"); }},
      {"empty group code line", [](auto& t) { return replaced(t, pair(70, "6"), "\n6\n"); }, Brim::eBadGroupCode},
      {"line too long", [&](auto& t) { return replaced(t, pair(3, "Solid line"), pair(3, long_value)); },
       Brim::eLineTooLong, [&](auto& t) { return must_find(t, long_value); }},
      {"code line too long", [&](auto& t) { return replaced(t, pair(70, "6"), std::string(70000, ' ') + "70\n6\n"); },
       Brim::eLineTooLong, [&](auto& t) { return must_find(t, std::string(70000, ' ')); }},
      {"NUL byte", [](auto& t) { return replaced(t, pair(3, "Solid line"), pair(3, std::string("Solid\0line", 10))); },
       Brim::eNulCharacter, [](auto& t) { return must_find(t, "Solid"); }},

      {"block inserting itself", [](auto& t) { return with_blocks(t, "B", ""); }, Brim::eSelfReferencingBlock},
      {"blocks inserting each other", [](auto& t) { return with_blocks(t, "C", "B"); }, Brim::eSelfReferencingBlock},

      // A fault of an object's value names the line where the object starts.
      {"layer colour not a number", [](auto& t) { return replaced(t, pair(62, "7"), pair(62, "abc")); }, Brim::eBadDxfValue,
       [](auto& b) { return b.rfind(pair(0, "LAYER"), must_find(b, pair(62, "abc"))); }},
      {"layer colour with trailing junk", [](auto& t) { return replaced(t, pair(62, "7"), pair(62, "7x")); },
       Brim::eBadDxfValue},
      {"handle not hex", [&](auto& t) { return replaced(t, layer_zero, pair(0, "LAYER") + pair(5, "2G")); },
       Brim::eBadDxfValue},
      {"handle of 17 digits", [&](auto& t) { return replaced(t, layer_zero, pair(0, "LAYER") + pair(5, "10000000000000000")); },
       Brim::eBadDxfValue},
      {"owner handle not hex", [](auto& t) { return replaced(t, pair(5, "27") + pair(330, "1"), pair(5, "27") + pair(330, "-1")); },
       Brim::eBadDxfValue},
      {"handle seed not hex", [](auto& t) { return replaced(t, pair(5, "2C"), pair(5, "2C?")); }, Brim::eBadDxfValue},
      {"dictionary entry not hex", [](auto& t) { return replaced(t, pair(350, "C"), pair(350, "C C")); }, Brim::eBadDxfValue},
  };

  for (const Case& c : cases) check(c);
}

TEST_F(DxfBadInput, StructureOutOfPlace) {
  const Case cases[] = {
      // Complete sections, then the end of the file.
      {"missing EOF", [](auto& t) { return t.substr(0, t.size() - pair(0, "EOF").size()); }, Brim::eMissingEof},
      {"ends after the TABLES section",
       [](auto& t) { return t.substr(0, must_find(t, pair(0, "SECTION") + pair(2, "BLOCKS"))); }, Brim::eMissingEof},
      // Layer "0" written as a linetype inside the layer table.
      {"record of another type", [](auto& t) { return replaced(t, pair(0, "LAYER") + pair(5, "27"), pair(0, "LTYPE") + pair(5, "27")); },
       Brim::eBadDxfStructure},
      // Found by the fuzzer: structure markers standing where objects do would be written back as structure.
      {"block end among the entities",
       [](auto& t) { return in_entities(t, entity_head("ENDBLK", "40", "17") + pair(100, "AcDbBlockEnd")); },
       Brim::eBadDxfStructure},
      // Found by the fuzzer: records of one kind in two tables, a block's record in neither the reader reads first.
      {"a second table of a kind",
       [](auto& t) {
         return inserted(t, pair(2, "TABLES"), pair(0, "ENDSEC"),
                         pair(0, "TABLE") + pair(2, "BLOCK_RECORD") + pair(5, "90") + pair(100, "AcDbSymbolTable") +
                             pair(70, "0") + pair(0, "ENDTAB"));
       },
       Brim::eBadDxfStructure},
      // Found by the fuzzer: blocks read before the tables could not find their records.
      {"tables after the blocks",
       [](auto& t) {
         std::size_t b = must_find(t, pair(0, "SECTION") + pair(2, "TABLES"));
         std::size_t e = must_find(t, pair(0, "SECTION") + pair(2, "BLOCKS"));
         std::string tables = t.substr(b, e - b);
         std::string out = t.substr(0, b) + t.substr(e);
         return inserted(out, pair(2, "BLOCKS"), pair(0, "SECTION"), tables);
       },
       Brim::eBadDxfStructure},
      {"table record among the objects",
       [](auto& t) {
         return inserted(t, pair(2, "OBJECTS"), pair(0, "ENDSEC"),
                         pair(0, "BLOCK_RECORD") + pair(5, "91") + pair(330, "9") + pair(100, "AcDbSymbolTableRecord") +
                             pair(100, "AcDbBlockTableRecord") + pair(2, "Stray"));
       },
       Brim::eBadDxfStructure},
      {"section marker inside a block",
       [](auto& t) { return replaced(t, pair(0, "ENDBLK") + pair(5, "19"), entity_head("SECTION", "40", "17") + pair(0, "ENDBLK") + pair(5, "19")); },
       Brim::eBadDxfStructure},
  };
  for (const Case& c : cases) check(c);
}

// Found by the fuzzer: drawings that read, but whose saved file does not read back as it was.
TEST_F(DxfBadInput, WhatReadsSavesToWhatReads) {
  const std::string line = entity_head("LINE", "40", "17") + pair(100, "AcDbLine");
  const std::string extra_section = pair(0, "SECTION") + pair(2, "EXTRA") + pair(0, "ENDSEC");
  const struct {
    const char* name;
    std::function<std::string(const std::string&)> make;
  } cases[] = {
      // An ENTITIES entity owned by an ordinary block.
      {"entity of a block in ENTITIES",
       [](auto& t) { return in_entities(with_blocks(t, "", ""), entity_head("LINE", "40", "50") + pair(100, "AcDbLine")); }},
      {"second ENTITIES section", [&](auto& t) {
         return inserted(in_entities(t, line), pair(2, "ENTITIES"), pair(0, "SECTION"),
                         pair(0, "SECTION") + pair(2, "ENTITIES") + pair(0, "ENDSEC"));
       }},
      // A section the reader keeps as it stands, last before EOF, with and without a final line end.
      {"kept section last", [&](auto& t) { return inserted(t, pair(2, "OBJECTS"), pair(0, "EOF"), extra_section); }},
      {"kept section last, no final line end", [&](auto& t) {
         std::string out = inserted(t, pair(2, "OBJECTS"), pair(0, "EOF"), extra_section);
         return out.substr(0, out.size() - 1);
       }},
      // A block record without its own marker whose first layout link names nothing and whose second is no handle:
      // once the marker is added, neither may be read as the link.
      {"block record with layout links that link nothing", [](auto& t) {
         return replaced(t, pair(100, "AcDbBlockTableRecord") + pair(2, "*Paper_Space") + pair(340, "1E"),
                         pair(2, "*Paper_Space") + pair(340, "FF9") + pair(340, "1/A"));
       }},
      {"block record without markers naming a missing layout, then no handle", [](auto& t) {
         return inserted(t, pair(2, "BLOCK_RECORD"), pair(0, "ENDTAB"),
                         pair(0, "BLOCK_RECORD") + pair(5, "92") + pair(330, "9") + pair(2, "Plain") + pair(340, "FF9") +
                             pair(340, "1/A"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    spill(dir_ / "case.dxf", c.make(fresh_default_));
    BmDbDatabase db(false);
    Brim::ErrorStatus status = db.readDwgFile(wide(dir_ / "case.dxf").c_str());
    // Refusing the drawing is as good as reading it faithfully.
    if (status == Brim::eBadDxfStructure) continue;
    ASSERT_EQ(status, Brim::eOk);
    std::string saved = save_to_string(db, dir_ / "saved.dxf");
    BmDbDatabase again(false);
    EXPECT_EQ(again.readDwgFile(wide(dir_ / "saved.dxf").c_str()), Brim::eOk);
    std::size_t eofs = 0;
    for (std::size_t at = saved.find(pair(0, "EOF")); at != std::string::npos; at = saved.find(pair(0, "EOF"), at + 1)) ++eofs;
    EXPECT_EQ(eofs, 1u);
  }
}

TEST_F(DxfBadInput, FilesThatCannotBeOpened) {
  const struct {
    fs::path path;
    Brim::ErrorStatus expected;
  } cases[] = {
      {dir_ / "no such file.dxf", Brim::eFileNotFound},
      {dir_ / "no such folder" / "x.dxf", Brim::eFileNotFound},
      {dir_, Brim::eFileAccessErr},  // a folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    BmDbDatabase empty(false);
    BmDbDatabase drawing;
    EXPECT_EQ(empty.readDwgFile(wide(c.path).c_str()), c.expected);
    EXPECT_EQ(drawing.readDwgFile(wide(c.path).c_str()), c.expected);
    EXPECT_TRUE(empty.layerTableId().isNull());
    EXPECT_TRUE(save_to_string(drawing, dir_ / "after.dxf") == fresh_default_) << "the default drawing changed";
    EXPECT_NE(drawing.lastReadError().find(c.path.wstring()), std::wstring::npos);
  }
}

TEST_F(DxfBadInput, FailedReadKeepsTheFileName) {
  fs::path good = dir_ / "good.dxf";
  fs::path bad = dir_ / "bad.dxf";
  spill(good, fresh_default_);
  spill(bad, "not a drawing\n");
  BmDbDatabase db(false);
  ASSERT_EQ(db.readDwgFile(wide(good).c_str()), Brim::eOk);
  EXPECT_EQ(db.readDwgFile(wide(bad).c_str()), Brim::eNotADrawing);
  EXPECT_EQ(db.filename(), wide(good));
  EXPECT_EQ(db.readDwgFile(wide(dir_ / "missing.dxf").c_str()), Brim::eFileNotFound);
  EXPECT_EQ(db.filename(), wide(good));
}

TEST_F(DxfBadInput, ErrorClearsOnTheNextGoodRead) {
  fs::path good = dir_ / "good.dxf";
  fs::path bad = dir_ / "bad.dxf";
  spill(good, fresh_default_);
  spill(bad, replaced(fresh_default_, pair(62, "7"), pair(62, "abc")));
  BmDbDatabase db(false);
  ASSERT_EQ(db.readDwgFile(wide(bad).c_str()), Brim::eBadDxfValue);
  EXPECT_FALSE(db.lastReadError().empty());
  ASSERT_EQ(db.readDwgFile(wide(good).c_str()), Brim::eOk);
  EXPECT_TRUE(db.lastReadError().empty());
}

}  // namespace
