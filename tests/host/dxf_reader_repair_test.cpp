// Drawings that other programs read although they are not quite consistent:
// the host reads them the same way, says in one line per kind what it
// repaired, and saves them consistent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"

namespace {

using fixture::Open;

/// The text of the object that starts with `head` (its "0" pair and more), up to the next object.
std::string object_at(const std::string& text, const std::string& head) {
  // `head` must begin with the four characters "  0\n". The search for the next object starts
  // after them, or it would find this object's own start again. With no later object, e is npos
  // and substr runs to the end of the text.
  std::size_t b = text.find(head);
  EXPECT_NE(b, std::string::npos) << head;
  if (b == std::string::npos) return {};
  std::size_t e = text.find("  0\n", b + 4);
  return text.substr(b, e - b);
}

// Removes the first occurrence only. A part that is not found fails the test but leaves the text
// whole, so a change in the fixture's default drawing shows up here rather than as a puzzling
// read.
std::string without(std::string text, const std::string& part) {
  std::size_t at = text.find(part);
  EXPECT_NE(at, std::string::npos) << part;
  return at == std::string::npos ? text : text.erase(at, part.size());
}

std::string without_all(std::string text, const std::vector<std::string>& parts) {
  // Each part is searched for in what the earlier ones left, so parts must not overlap.
  for (const std::string& part : parts) text = without(text, part);
  return text;
}

// Changes the first match only, so `from` has to be long enough to pick out the intended place.
// "340\n1E\n", for example, names the code as well as the handle.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

/// The default drawing's text without a whole table (from its TABLE to its ENDTAB).
std::string without_table(const std::string& text, const std::string& name) {
  // The name is matched together with its TABLE pair, so a LAYER record inside the table cannot be
  // taken for the start of the table.
  std::size_t b = text.find("  0\nTABLE\n  2\n" + name + "\n");
  std::size_t e = text.find("  0\nENDTAB\n", b);
  EXPECT_NE(b, std::string::npos) << name;
  // 11 is the length of "  0\nENDTAB\n", four characters and seven, so the ENDTAB pair goes too
  // and the next object follows directly.
  return text.substr(0, b) + text.substr(e + 11);
}

/// The block of that record is a layout's, and that layout's block is it: a
/// walk of the layouts finds the block.
void expect_layout_of(BmDbDatabase& db, const wchar_t* block_name) {
  SCOPED_TRACE(brimlo::text::narrow(block_name));
  Open<BmDbBlockTableRecord> block(fixture::record(db.blockTableId(), block_name), BmDb::kForRead);
  ASSERT_TRUE(block);
  Open<BmDbDictionary> layouts(db.layoutDictionaryId(), BmDb::kForRead);
  ASSERT_TRUE(layouts);
  bool found = false;
  // The caller owns the iterator. No ASSERT may stand between here and the delete, because a
  // failed one returns at once and would leak it.
  BmDbDictionaryIterator* it = layouts->newIterator();
  for (; !it->done(); it->next()) {
    Open<BmDbLayout> layout(it->objectId(), BmDb::kForRead);
    // A layout that does not open is passed over. This checks the link from layout to block;
    // isLayout below checks the block's own side.
    found = found || (layout && layout->getBlockTableRecordId() == block->objectId());
  }
  delete it;
  EXPECT_TRUE(found);
  EXPECT_TRUE(block->isLayout());
}

/// What an independent reader's audit finds wrong with each file, one line
/// per file ("" when nothing); empty when that reader is not installed.
std::vector<std::string> audit_errors(const std::vector<std::wstring>& paths) {
  // Callers must take an empty result as "not checked", not as "no errors".
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return {};
  // The script stands in single quotes for the shell, so it uses double quotes only. print ends
  // the line even for a file without errors, which keeps line i with file i.
  std::string cmd =
      "/usr/bin/python3 -c 'import ezdxf, sys\n"
      "for f in sys.argv[1:]: print(\"; \".join(str(e.message) for e in ezdxf.readfile(f).audit().errors))'";
  for (const std::wstring& p : paths) cmd += " '" + brimlo::text::narrow(p) + "'";
  std::vector<std::string> lines;
  // stderr is read as well, so a file that the reader cannot open leaves its traceback among the
  // lines and fails the comparison instead of passing unseen.
  if (FILE* p = popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) lines.emplace_back(buf, std::strlen(buf) - 1);
    pclose(p);
  }
  return lines;
}

std::size_t entity_count(BmDbDatabase& db, const wchar_t* block_name) {
  return fixture::entities(fixture::record(db.blockTableId(), block_name)).size();
}

// Writes a text to a file, reads it in full and hands back the database with the read's repair
// lines as narrow strings. A failed read is reported but does not stop the test, and the database
// is returned all the same.
class ReaderRepair : public testing::Test {
 protected:
  /// Reads the file, with the lines that say what the read repaired.
  std::unique_ptr<BmDbDatabase> read(const std::string& name, const std::string& text, std::vector<std::string>& said) {
    dir_.write(name, text);
    auto db = std::make_unique<BmDbDatabase>(false);
    Brim::ErrorStatus s = db->readDwgFile(dir_.file(name).c_str());
    EXPECT_EQ(s, Brim::eOk) << brimlo::text::narrow(db->lastReadError());
    // Callers use one vector for several reads, so the lines of the read before must go first.
    said.clear();
    for (const std::wstring& line : db->lastReadRepairs()) said.push_back(brimlo::text::narrow(line));
    return db;
  }
  fixture::TempDir dir_;
};

// An R14 drawing whose layout dictionary is empty, with an arrow-head block that has no record.
const std::string kR14 = fixture::pairs(R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1014
9 $HANDSEED
5 100
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 LTYPE
5 5
100 AcDbSymbolTable
70 1
0 LTYPE
5 14
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 CONTINUOUS
70 0
3 Solid line
72 65
73 0
40 0.0
0 ENDTAB
0 TABLE
2 LAYER
5 2
100 AcDbSymbolTable
70 1
0 LAYER
5 10
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 0
70 0
62 7
6 CONTINUOUS
0 ENDTAB
0 TABLE
2 BLOCK_RECORD
5 1
100 AcDbSymbolTable
70 2
0 BLOCK_RECORD
5 1F
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *MODEL_SPACE
0 BLOCK_RECORD
5 1B
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *PAPER_SPACE
0 ENDTAB
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
5 20
330 1F
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 *MODEL_SPACE
70 0
10 0.0
20 0.0
30 0.0
3 *MODEL_SPACE
1
0 ENDBLK
5 21
330 1F
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 BLOCK
5 1C
330 1B
100 AcDbEntity
67 1
8 0
100 AcDbBlockBegin
2 *PAPER_SPACE
70 0
10 0.0
20 0.0
30 0.0
3 *PAPER_SPACE
1
0 ENDBLK
5 1D
330 1B
100 AcDbEntity
67 1
8 0
100 AcDbBlockEnd
0 BLOCK
5 30
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 _ArchTick
70 0
10 0.0
20 0.0
30 0.0
3 _ArchTick
1
0 LINE
5 31
100 AcDbEntity
8 0
100 AcDbLine
10 -0.5
20 -0.5
30 0.0
11 0.5
21 0.5
31 0.0
0 ENDBLK
5 32
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 40
330 1F
100 AcDbEntity
8 0
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 0.0
31 0.0
0 ENDSEC
0 SECTION
2 OBJECTS
0 DICTIONARY
5 C
330 0
100 AcDbDictionary
3 ACAD_GROUP
350 D
3 ACAD_LAYOUT
350 1A
0 DICTIONARY
5 D
330 C
100 AcDbDictionary
0 DICTIONARY
5 1A
330 C
100 AcDbDictionary
0 ENDSEC
0 EOF
)");

// Each case is a text with one inconsistency, or kR14 with two. The reported lines must match
// exactly and in order. The repaired database is then checked, saved and read again, which must
// report nothing and pass the same check.
TEST_F(ReaderRepair, EachRepairIsReportedOnceAndTheSavedDrawingNeedsNone) {
  const std::string base = fixture::drawing({.layers = fixture::layer_record("100", "Walls")});
  const std::string line = fixture::pairs(fixture::line("110", fixture::kModel, "Walls"));
  const std::string in_entities = "  2\nENTITIES\n";
  // The new text goes directly after the section's name, so the entity comes first in ENTITIES.
  auto with_entities = [&](const std::string& text, const std::string& what) {
    return replaced(text, in_entities, in_entities + what);
  };
  // `check` runs twice, on the repaired database and on the one read back from its saved file, so
  // it must only look and not edit.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  ///< what the read says it repaired
    std::function<void(BmDbDatabase&)> check;
  };
  const Case cases[] = {
      // As some writers save R2000 drawings: no layouts, and block records naming none.
      {"no layout dictionary",
       without_all(base, {"  3\nACAD_LAYOUT\n350\nD\n", object_at(base, "  0\nDICTIONARY\n  5\nD\n"),
                          object_at(base, "  0\nLAYOUT\n  5\n1A\n"), object_at(base, "  0\nLAYOUT\n  5\n1E\n"),
                          "340\n1A\n", "340\n1E\n"}),
       {"added 2 layouts that model space or paper space lacked: Model, Layout1"},
       [](BmDbDatabase& db) {
         expect_layout_of(db, L"*Model_Space");
         expect_layout_of(db, L"*Paper_Space");
       }},
      {"empty layout dictionary and a block without record in R14",
       kR14,
       {"added records for 1 block that had none: _ArchTick",
        "added 2 layouts that model space or paper space lacked: Model, Layout1"},
       [](BmDbDatabase& db) {
         // The file spells these names in capitals, *MODEL_SPACE and *PAPER_SPACE, so finding them
         // here also relies on names ignoring case.
         expect_layout_of(db, L"*Model_Space");
         expect_layout_of(db, L"*Paper_Space");
         EXPECT_EQ(entity_count(db, L"*Model_Space"), 1u);
         // Neither the block nor its line names an owner in the file. The line can only be counted
         // here if the added record took in what stood between BLOCK and ENDBLK.
         EXPECT_EQ(entity_count(db, L"_ArchTick"), 1u);
       }},
      {"entity naming a missing owner",
       with_entities(base, fixture::pairs(fixture::line("110", "FFF", "Walls"))),
       {"repaired 1 entity that named a missing owner"},
       [](BmDbDatabase& db) { EXPECT_EQ(entity_count(db, L"*Model_Space"), 1u); }},
      // Layer "0" takes the handle of the linetype Continuous.
      {"handle used twice",
       replaced(base, "  0\nLAYER\n  5\n27\n", "  0\nLAYER\n  5\n26\n"),
       {"gave new handles to 1 object whose handle was used twice"},
       [](BmDbDatabase& db) {
         // The linetype must keep 26, so it is the layer that gets the new handle, and layerZero()
         // has to follow it there.
         ASSERT_FALSE(db.layerZero().isNull());
         EXPECT_NE(db.layerZero(), db.continuousLinetype());
         EXPECT_EQ(db.continuousLinetype().handle().value(), 0x26u);
       }},
      {"layout naming a missing block",
       replaced(base, "330\n1B\n  0\nENDSEC\n", "330\nFF0\n  0\nENDSEC\n"),
       {"repaired 1 link between a layout and its block that named a missing object: Layout1"},
       [](BmDbDatabase& db) { expect_layout_of(db, L"*Paper_Space"); }},
      {"block record naming a missing layout",
       replaced(base, "340\n1E\n", "340\nFF1\n"),
       {"repaired 1 link between a layout and its block that named a missing object: *Paper_Space"},
       [](BmDbDatabase& db) { expect_layout_of(db, L"*Paper_Space"); }},
      {"block record without its block",
       replaced(base, "  0\nENDTAB\n  0\nENDSEC\n",
                fixture::pairs(fixture::block_record("120", "Lonely")) + "  0\nENDTAB\n  0\nENDSEC\n"),
       {"added the blocks of 1 block record that had none: Lonely"},
       [](BmDbDatabase& db) { EXPECT_FALSE(fixture::record(db.blockTableId(), L"Lonely").isNull()); }},
      {"block without its record",
       replaced(base, "  2\nBLOCKS\n",
                "  2\nBLOCKS\n" +
                    fixture::pairs("0 BLOCK\n5 130\n100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 Orphan\n"
                                   "70 0\n10 0.0\n20 0.0\n30 0.0\n3 Orphan\n1\n") +
                    fixture::pairs(fixture::line("131", "FF3", "Walls")) +
                    fixture::pairs("0 ENDBLK\n5 132\n100 AcDbEntity\n8 0\n100 AcDbBlockEnd\n")),
       {"added records for 1 block that had none: Orphan"},
       [](BmDbDatabase& db) { EXPECT_EQ(entity_count(db, L"Orphan"), 1u); }},
      {"no linetype table",
       without_table(base, "LTYPE"),
       {"added 1 table that the drawing lacked: LTYPE"},
       [](BmDbDatabase& db) {
         // Having the table back is not enough: it must hold Continuous, and layer "0" must point
         // to that record.
         ASSERT_FALSE(db.continuousLinetype().isNull());
         Open<BmDbLayerTableRecord> zero(db.layerZero(), BmDb::kForRead);
         ASSERT_TRUE(zero);
         EXPECT_EQ(zero->linetypeObjectId(), db.continuousLinetype());
       }},
      {"no layer table",
       with_entities(without_table(base, "LAYER"), line),
       {"added 1 table that the drawing lacked: LAYER"},
       [](BmDbDatabase& db) {
         // The layer "Walls" went with the table. The line still names it, and that name must
         // survive the repair.
         EXPECT_FALSE(db.layerZero().isNull());
         Open<BmDbEntity> e(fixture::entities(db.modelSpaceId()).at(0), BmDb::kForRead);
         EXPECT_EQ(e->layer(), L"Walls");
       }},
      {"no block table",
       with_entities(without_table(base, "BLOCK_RECORD"), line),
       {"added 1 table that the drawing lacked: BLOCK_RECORD", "repaired 5 entities that named a missing owner",
        "added records for 2 blocks that had none: *Model_Space, *Paper_Space",
        "repaired 2 links between layouts and blocks that named a missing object: Model, Layout1"},
       [](BmDbDatabase& db) {
         expect_layout_of(db, L"*Model_Space");
         expect_layout_of(db, L"*Paper_Space");
         // The line names the handle of a record that went with the table, and must still end up
         // in model space.
         EXPECT_EQ(entity_count(db, L"*Model_Space"), 1u);
       }},
      // Some writers close the header after its first variables, then go on with the rest.
      {"header with an ENDSEC in its middle",
       replaced(base, "  9\n$CLAYER\n  8\n0\n", "  0\nENDSEC\n  9\n$CLAYER\n  8\nWalls\n"),
       {"removed 1 ENDSEC that stood in the middle of the header"},
       [](BmDbDatabase& db) {
         // The text sets $CLAYER to Walls behind the early ENDSEC. Finding Walls current shows
         // that the variables after it were read, not just that the ENDSEC was dropped.
         Open<BmDbLayerTableRecord> current(db.clayer(), BmDb::kForRead);
         ASSERT_TRUE(current);
         EXPECT_EQ(current->name(), L"Walls");
       }},
  };
  std::vector<std::wstring> saved;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> said;
    auto db = read("in.dxf", c.text, said);
    EXPECT_EQ(said, c.lines);
    c.check(*db);
    // Saved, the drawing reads back without a repair and holds the same.
    std::string out = "out" + std::to_string(saved.size()) + ".dxf";
    // The file's name was made from the size before this push, so case 0 goes to out0.dxf and
    // saved[i] belongs to cases[i]. The audit loop relies on that.
    saved.push_back(dir_.file(out));
    ASSERT_EQ(db->saveAs(saved.back().c_str()), Brim::eOk);
    // The saved text is read into a string before read() writes it back under the same name, so
    // the file keeps its bytes.
    auto again = read(out, dir_.text(out), said);
    EXPECT_EQ(said, std::vector<std::string>{});
    c.check(*again);
  }
  // And another reader finds nothing to repair in it.
  std::vector<std::string> audits = audit_errors(saved);
  // Without the other reader there are no lines, and both this check and the loop below pass
  // without testing anything. With it, a wrong count means that lines and files no longer
  // correspond.
  if (!audits.empty()) {
    EXPECT_EQ(audits.size(), saved.size());
  }
  for (std::size_t i = 0; i < audits.size(); ++i) EXPECT_EQ(audits[i], "") << cases[i].name;
}

TEST_F(ReaderRepair, LayerNamedOnlyByAnEntityIsKnownAndWrittenOnceChanged) {
  std::string line =
      "0 LINE\n5 100\n330 17\n100 AcDbEntity\n8 Walls\n100 AcDbLine\n"
      "10 0.0\n20 0.0\n30 0.0\n11 1.0\n21 0.0\n31 0.0\n";
  std::string text = fixture::drawing({.entities = line});
  // The seed above the line's handle, as a consistent file has it.
  std::string seed = "$HANDSEED\n  5\n2C\n";
  // The line has handle 100 in hex, so the next free one is 101. The saves below are compared byte
  // for byte, so the seed must already be right in the input. If the default seed ever changes,
  // find gives npos and replace throws.
  text.replace(text.find(seed), seed.size(), "$HANDSEED\n  5\n101\n");
  std::vector<std::string> said;
  auto db = read("in.dxf", text, said);
  EXPECT_EQ(said, std::vector<std::string>{}) << "taking in a layer is no repair";
  // The entity writes "Walls" and the search uses capitals, so the layer taken in must be found
  // whatever the case.
  BmDbObjectId layer = fixture::record(db->layerTableId(), L"WALLS");
  ASSERT_FALSE(layer.isNull());
  {
    fixture::Open<BmDbEntity> e(fixture::entities(db->modelSpaceId()).at(0), BmDb::kForRead);
    ASSERT_TRUE(e);
    // The entity must refer to the very record that the table gives out, not to a second one of
    // the same name.
    EXPECT_EQ(e->layerId(), layer);
  }
  // Unchanged, the drawing saves as it was read, and saving changes nothing.
  for (const char* name : {"same.dxf", "again.dxf"}) {
    // The second save shows that the first left nothing behind, such as a layer record that would
    // now be written.
    ASSERT_EQ(db->saveAs(dir_.file(name).c_str()), Brim::eOk);
    EXPECT_EQ(dir_.text(name), text) << name;
  }

  {
    // Changing the colour is what turns the layer from a name known through an entity into a
    // record that has to be saved.
    fixture::Open<BmDbLayerTableRecord> l(layer, BmDb::kForWrite);
    ASSERT_TRUE(l);
    BmCmColor red;
    red.setColorIndex(1);
    EXPECT_EQ(l->setColor(red), Brim::eOk);
  }
  auto saved = fixture::reread(*db, dir_);
  fixture::Open<BmDbLayerTableRecord> again(fixture::record(saved->layerTableId(), L"Walls"), BmDb::kForRead);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->color().colorIndex(), 1);
  // The layer had no record in the input, so its handle must have been given on the way to the
  // saved file.
  EXPECT_FALSE(again->handle().isNull());
}

TEST_F(ReaderRepair, ModelSpaceEntitiesKeptInTheBlocksSectionSurviveSaving) {
  // Some writers put model-space entities under the model-space block, not in ENTITIES.
  std::string text = fixture::drawing({});
  std::string line = fixture::pairs(
      "0 LINE\n5 100\n330 17\n100 AcDbEntity\n8 0\n100 AcDbLine\n"
      "10 0.0\n20 0.0\n30 0.0\n11 1.0\n21 0.0\n31 0.0\n");
  // The line goes in before the first ENDBLK after the model-space block's name, which puts it
  // inside that block in BLOCKS.
  fixture::insert_before(text, "  2\n*Model_Space\n", "  0\nENDBLK\n", line);
  auto db = fixture::read(dir_, text);
  ASSERT_EQ(fixture::entities(db->modelSpaceId()).size(), 1u);
  auto saved = fixture::reread(*db, dir_);
  // Only the count is checked, so either section may hold the line after saving. A line written to
  // neither would give 0.
  EXPECT_EQ(fixture::entities(saved->modelSpaceId()).size(), 1u);
}

}  // namespace
